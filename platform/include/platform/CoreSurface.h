// A pixel buffer of 16-bit RGB 5-6-5 pixels, the memory a layer shows.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kCoreSurfacePixelFormat565L = 0x4C353635; // bytes "565L" in memory

// The description a buffer is created from: exactly these entries.
struct CoreSurfaceBufferDescription {
    bool global = false;
    std::string memoryRegion; // "PurpleGFXMem"
    int32_t pitch = 0;        // bytes per row
    int32_t width = 0;
    int32_t height = 0;
    int32_t pixelFormat = 0;
    int32_t allocSize = 0;
};

class CoreSurfaceBuffer;
using CoreSurfaceBufferRef = CoreSurfaceBuffer*;

// Null for a description the buffer cannot honour (negative sizes, pitch below width × 2,
// allocation size below pitch × height, unknown pixel format).
CoreSurfaceBufferRef CoreSurfaceBufferCreate(const CoreSurfaceBufferDescription& description);
void CoreSurfaceBufferRelease(CoreSurfaceBufferRef buffer);
// Lock and unlock return 0, or -1 for a null buffer, a lock of a held buffer or an unlock
// of a free one (which change nothing).
int CoreSurfaceBufferLock(CoreSurfaceBufferRef buffer, uint32_t mode);
int CoreSurfaceBufferUnlock(CoreSurfaceBufferRef buffer);

class CoreSurfaceBuffer {
  public:
    const CoreSurfaceBufferDescription& description() const { return desc_; }
    int32_t width() const { return desc_.width; }
    int32_t height() const { return desc_.height; }
    int32_t pitch() const { return desc_.pitch; }
    bool isLocked() const { return locked_; }
    uint8_t* baseAddress() { return pixels_; }
    const uint8_t* baseAddress() const { return pixels_; }
    // Pixel (x, y), row 0 at the top; std::out_of_range outside the buffer.
    uint16_t pixel(int x, int y) const;

  private:
    friend CoreSurfaceBufferRef CoreSurfaceBufferCreate(const CoreSurfaceBufferDescription&);
    friend void CoreSurfaceBufferRelease(CoreSurfaceBufferRef);
    friend int CoreSurfaceBufferLock(CoreSurfaceBufferRef, uint32_t);
    friend int CoreSurfaceBufferUnlock(CoreSurfaceBufferRef);
    CoreSurfaceBuffer() = default;
    ~CoreSurfaceBuffer();
    CoreSurfaceBufferDescription desc_;
    uint8_t* pixels_ = nullptr;
    bool locked_ = false;
};
