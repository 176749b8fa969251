// Pixel buffers of 16-bit 5-6-5 pixels, created from a validated description.
#include "platform/CoreSurface.h"

#include "Trace.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Rejects any format but 565L and any negative field, then requires each row to hold width
// two-byte pixels and the allocation to hold height rows; e.g. width 320 and height 480 need a
// pitch of at least 640 and an allocSize of at least 307200.
bool describesUsableBuffer(const CoreSurfaceBufferDescription& d) {
    if (d.pixelFormat != kCoreSurfacePixelFormat565L) return false;
    if (d.width < 0 || d.height < 0 || d.pitch < 0 || d.allocSize < 0) return false;
    // Widen before multiplying so that a huge description cannot overflow the check itself.
    const int64_t minPitch = int64_t{d.width} * 2;
    if (d.pitch < minPitch) return false;
    const int64_t minSize = int64_t{d.pitch} * d.height;
    return d.allocSize >= minSize;
}

} // namespace

CoreSurfaceBufferRef CoreSurfaceBufferCreate(const CoreSurfaceBufferDescription& description) {
    // The lambda funnels every outcome, null included, through the single trace call below.
    const CoreSurfaceBufferRef buffer = [&]() -> CoreSurfaceBufferRef {
        if (!describesUsableBuffer(description)) return nullptr;
        auto* made = new (std::nothrow) CoreSurfaceBuffer;
        if (made == nullptr) return nullptr;
        made->desc_ = description;
        // With an allocSize of 0, which a zero width or height allows, no pixel memory is
        // allocated.
        if (description.allocSize > 0) {
            // Zero-filled, as fresh memory from the graphics region would be.
            made->pixels_ =
                new (std::nothrow) uint8_t[static_cast<size_t>(description.allocSize)]();
            // A failed pixel allocation deletes the half-built buffer, so the caller gets null
            // rather than a buffer missing its memory.
            if (made->pixels_ == nullptr) {
                delete made;
                return nullptr;
            }
        }
        return made;
    }();
    platform::trace("CoreSurfaceBufferCreate", buffer,
                    {description.global ? 1.0 : 0.0, double(description.pitch),
                     double(description.width), double(description.height),
                     double(description.pixelFormat), double(description.allocSize)});
    return buffer;
}

void CoreSurfaceBufferRelease(CoreSurfaceBufferRef buffer) {
    delete buffer;
}

CoreSurfaceBuffer::~CoreSurfaceBuffer() {
    delete[] pixels_;
}

int CoreSurfaceBufferLock(CoreSurfaceBufferRef buffer, uint32_t mode) {
    platform::trace("CoreSurfaceBufferLock", buffer, {double(mode)});
    // Locks do not nest: locking an already locked buffer fails with -1, as does a null buffer.
    if (buffer == nullptr || buffer->locked_) return -1;
    buffer->locked_ = true;
    return 0;
}

int CoreSurfaceBufferUnlock(CoreSurfaceBufferRef buffer) {
    platform::trace("CoreSurfaceBufferUnlock", buffer);
    if (buffer == nullptr || !buffer->locked_) return -1;
    buffer->locked_ = false;
    return 0;
}

uint16_t CoreSurfaceBuffer::pixel(int x, int y) const {
    // Coordinates outside width and height throw instead of reading past the rows.
    if (x < 0 || y < 0 || x >= desc_.width || y >= desc_.height)
        throw std::out_of_range("CoreSurfaceBuffer::pixel outside the buffer");
    uint16_t value;
    // The offset is y * pitch + 2x, so (3, 2) at pitch 640 reads bytes 1286 and 1287; memcpy
    // avoids assuming that address is aligned for a uint16_t.
    std::memcpy(&value, pixels_ + size_t(y) * size_t(desc_.pitch) + size_t(x) * 2, sizeof value);
    return value;
}
