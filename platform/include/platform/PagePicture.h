// A picture a page's script hands over, already decoded by the browser, for the floor or the
// sky, and what receives it: the application object, when it implements PagePictureResponder.
// It travels with the keys, touches and commands, so it enters the run loop at the same place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PagePicture {
    enum class Role : uint8_t { Floor, Sky };
    Role role = Role::Floor;
    std::string name; // where the page got it (a URL or a file's name), for messages
    int width = 0;
    int height = 0;
    // width x height RGBA, rows top to bottom, straight alpha. Shared so that the input list's
    // copies stay cheap; the receiver may take the pixels out.
    std::shared_ptr<std::vector<uint8_t>> rgba;
};

class PagePictureResponder {
  public:
    // Called on the main thread by the run loop, between frames, in order with the other input.
    virtual void pagePicture(const PagePicture& picture) = 0;

  protected:
    ~PagePictureResponder() = default;
};

} // namespace platform
