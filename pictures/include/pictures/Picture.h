// A decoded picture and the result of loading one: the pixels, or one line saying why not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pictures {

// 8 bits per channel, rows top to bottom as a photo viewer shows the picture (EXIF orientation
// already applied), each row right after the previous one. Three channels (red, green, blue)
// for an opaque picture, four (with straight, not premultiplied, alpha) when it has alpha.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;

    std::size_t rowBytes() const { return std::size_t(width) * std::size_t(channels); }
};

// What is refused before any decoding, from the picture's header alone.
struct Limits {
    std::uint64_t maxPixels = 64'000'000;
};

// The size a picture is wanted at, when known: a JPEG may then be decoded at a half, a quarter
// or an eighth of its size (libjpeg scales while it decodes, several times faster), and a PNG
// that is not interlaced at a whole fraction (its rows averaged as they are decoded, so the
// full picture is never held), as long as the picture still covers this size, so that fitting
// it only ever shrinks. Zero: full size.
struct WantedSize {
    int width = 0;
    int height = 0;
};

// One line, no newline: "cannot read PATH: REASON".
struct PictureError {
    std::string message;
};

// A picture or the reason there is none; shaped as std::expected so that it can become one.
class PictureResult {
  public:
    PictureResult(Picture picture) : value_(std::move(picture)) {}
    PictureResult(PictureError error) : value_(std::move(error)) {}

    bool has_value() const { return value_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    Picture& value() { return std::get<Picture>(value_); }
    const Picture& value() const { return std::get<Picture>(value_); }
    Picture& operator*() { return value(); }
    const Picture& operator*() const { return value(); }
    Picture* operator->() { return &value(); }
    const Picture* operator->() const { return &value(); }
    const PictureError& error() const { return std::get<PictureError>(value_); }

  private:
    std::variant<Picture, PictureError> value_;
};

} // namespace pictures
