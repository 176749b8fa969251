// A run's pictures written off the rendering thread: each frame's pixels are copied and handed
// to a worker that encodes them, at a faster compression level than a single picture gets,
// into hidden temporary files; at the end one sync of the file system, then every file renamed
// into place. Each picture is still whole or absent, at one sync a run instead of one a picture.
#pragma once

#include "PngWriter.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WholeFile;

class PngDump {
  public:
    // zlib's level 1: about a third of the default level's processor time per picture on the
    // water's frames (3 ms instead of 10 at 320 x 480), for files about 40 % larger.
    static constexpr int kCompressionLevel = 1;
    // Pictures waiting for the worker before add() waits: bounds the memory, keeps both busy.
    static constexpr std::size_t kQueued = 4;

    explicit PngDump(int compressionLevel = kCompressionLevel);
    ~PngDump(); // stops the worker; nothing unfinished is left on disk
    PngDump(const PngDump&) = delete;
    PngDump& operator=(const PngDump&) = delete;

    // Queues the picture for `path`. False once a picture has failed (later ones are dropped).
    bool add(const CoreSurfaceBuffer& pixels, std::string path);
    bool failed();
    // Waits for the worker, syncs once and renames every complete picture into place, in
    // order, up to the first that failed. "" or the first error (one line naming the file).
    std::string finish();
    long written() const { return written_; }

  private:
    struct Job {
        Picture565 picture;
        std::string path;
    };
    void work();

    const int level_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool closing_ = false;
    std::string error_;
    std::vector<std::unique_ptr<WholeFile>> done_; // encoded and closed, not yet renamed
    std::vector<std::string> donePaths_;
    long written_ = 0;
    std::thread worker_;
};
