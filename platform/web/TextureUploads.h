// What each texture was last given by glTexImage2D, so that the same image given again (the
// scene uploads its two images every frame) costs a comparison instead of an upload to WebGL.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace gles1 {

struct ImageDescription {
    int width = 0;
    int height = 0;
    unsigned format = 0;
    unsigned type = 0;
    int unpackAlignment = 4;
    bool operator==(const ImageDescription&) const = default;
};

// The bytes glTexImage2D reads for such an image: rows padded to the unpack alignment, the
// last row unpadded. 0 for a format or type it does not know, or a size of 0 or less.
std::size_t imageBytes(const ImageDescription& image);

class TextureUploads {
  public:
    // True when `texture` holds exactly this image already; otherwise remembers it as the
    // texture's image and returns false. Null pixels (storage only) are never the same.
    bool alreadyHolds(unsigned texture, const ImageDescription& image, const void* pixels);
    void forget(unsigned texture);
    void clear() { uploads_.clear(); }

  private:
    struct Upload {
        ImageDescription image;
        std::vector<unsigned char> bytes;
    };
    std::map<unsigned, Upload> uploads_;
};

} // namespace gles1
