// The scene view with the water to play with: drops where the water is clicked, rain, clear
// water, and pausing and stepping the water, around the scene's own frame.
#pragma once

#include "ClickDetector.h"
#include "PictureTextures.h"
#include "TestGLView.h"
#include "WaterPicker.h"

#include "recording/RainDrops.h"
#include "recording/Recording.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class InteractiveWaterView : public TestGLView {
  public:
    // Depth of a clicked drop: a ring that stands out from the four moving disturbances.
    static constexpr int kDropDepth = 300;
    // The one-sided smoothing and slopes show a ring about two cells towards lower rows and
    // columns from where it fell: dropping this many cells further on centres it under the
    // pointer.
    static constexpr int kDropLead = 2;
    // Rain: one drop from the rain's generator every this many steps of the water (about eight a
    // second).
    static constexpr long kStepsPerRaindrop = 4;
    // Opacity of the sky's reflection in clear water; the floor shows through the rest.
    static constexpr float kClearWaterReflection = 0.55f;
    // The same over a person's own floor picture: the picture is what they came to see.
    static constexpr float kClearWaterOverPicture = 0.3f;

    // The scene's frame, advancing the water unless paused (or stepping).
    void drawRect(CGRect rect) override;
    void beginScene() override;
    void mouseDown(GSEventRef event) override;
    void mouseDragged(GSEventRef event) override;
    void mouseUp(GSEventRef event) override;

    // A frozen frame still draws the water as it stands, under the camera as it moves.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // While paused: the next frame advances the water by one step.
    void step() { stepRequested_ = paused_; }
    void setRaining(bool raining) { raining_ = raining; }
    bool raining() const { return raining_; }
    void setClearWater(bool clear);
    bool clearWater() const { return clearWater_; }
    // A person's pictures for the floor and the sky, shown from the next frame on, in place of
    // the scene's stone and sky; the water goes on as it was.
    void setFloor(pictures::Picture picture);
    void setSky(pictures::Picture picture) { pictures_.setSky(std::move(picture)); }
    const PictureTextures& pictureTextures() const { return pictures_; }
    // A drop under the screen point in the next frame that advances the water, or in frame
    // `frame` (counted from 0) if that is later.
    void dropAt(CGPoint point) { scheduleDrop(point, framesDrawn_); }
    void scheduleDrop(CGPoint point, long frame);

    // Rain's drops from this seed on (RainDrops.h), so that a recording's rain replays.
    void setRainSeed(std::uint64_t seed) { rain_ = recording::RainDrops(seed); }
    // Called with the frame's number before each frame is drawn: a script's input goes in there.
    void setBeforeFrame(std::function<void(long frame)> hook) { beforeFrame_ = std::move(hook); }
    // Asked before a touch from the window is handled (TouchDown, TouchDragged or TouchUp);
    // false refuses it. A script's touches go straight to handleTouch.
    void setTouchFilter(std::function<bool(recording::Event::Kind, const GSEvent&)> filter) {
        touchFilter_ = std::move(filter);
    }
    void handleTouch(recording::Event::Kind phase, const GSEvent& touch);

    long framesDrawn() const { return framesDrawn_; }
    long waterSteps() const { return waterSteps_; }

  private:
    struct Drop {
        CGPoint point;
        long frame;
    };
    // A touch from the window, through the filter.
    void touch(recording::Event::Kind phase, GSEventRef event);
    // Drops that are due and rain, then the scene's own stirring.
    void disturbWater() override;
    // The scene's images, or the person's pictures where given.
    void uploadImages() override;

    bool paused_ = false;
    bool stepRequested_ = false;
    bool raining_ = false;
    bool clearWater_ = false;
    bool reflectionChanged_ = false;
    bool inDrag_ = false;
    long framesDrawn_ = 0;
    long waterSteps_ = 0;
    std::vector<Drop> drops_;
    ClickDetector clicks_;
    recording::RainDrops rain_{1};
    std::function<void(long)> beforeFrame_;
    std::function<bool(recording::Event::Kind, const GSEvent&)> touchFilter_;
    PictureTextures pictures_;
};
