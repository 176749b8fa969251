// Command line of water-capture.
#pragma once

#include <string>
#include <vector>

struct CaptureOptions {
    long frames = 300;
    // Frame ranges to write, each first..last with a step; empty keeps the last frame only.
    struct Range {
        long first, last, step;
    };
    std::vector<Range> keep;
    std::string output = "frame-%04d.png"; // one %d, optionally zero-padded: %04d
    int width = 320;
    int height = 480;
    bool realTime = false;
    bool help = false;
    bool version = false;
    // Playing with the water, scripted: drops at screen points in given frames, rain, and
    // the see-through surface.
    struct Drop {
        float x, y;
        long frame;
    };
    std::vector<Drop> drops;
    bool rain = false;
    bool clearWater = false;
    // A recording to replay (its size, frames and input), and one to write of this run.
    std::string replay;
    std::string record;
    // Frames a second of a clip (output ending in .webp or .mp4).
    int fps = 30;

    // The output is a clip (.webp or .mp4, any case) rather than one picture per frame.
    bool clipOutput() const;
    // A person's pictures for the floor and the sky (files); empty: the scene's own.
    std::string floor;
    std::string sky;

    bool keeps(long frame) const;
    // The output path for a frame: the pattern with its %d replaced.
    std::string pathFor(long frame) const;
};

// Parses argv; on an error returns false and says why in error.
bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error);

extern const char* const kCaptureUsage;
