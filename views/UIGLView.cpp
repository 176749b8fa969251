// EGL set-up over Mesa's surfaceless platform and the per-frame bracket.
#include "UIGLView.h"

#include "platform/GLTarget.h"
#include "platform/Pixel565.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr EGLint kConfigAttributes[] = {
    EGL_BUFFER_SIZE, 16, EGL_DEPTH_SIZE, 16, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE,
};
constexpr uint32_t kLockForWriting = 3;
constexpr const char* kGraphicsMemoryRegion = "PurpleGFXMem";

// Off screen, Mesa's surfaceless platform renders without a display server; a stack without
// it gets the ordinary default display, and so does GL that draws on the screen.
EGLDisplay defaultDisplay(const platform::GLTarget& target) {
    if (!target.drawsOnScreen) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr) {
            // The default native display (EGL_DEFAULT_DISPLAY, which is no pointer everywhere).
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
            if (display != EGL_NO_DISPLAY) return display;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Truncation toward zero, saturated: a frame too large for 32 bits gives a size that the
// pixel buffer then refuses, instead of an undefined conversion.
int32_t truncatedSize(float value) {
    if (!(value > 0)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t saturated(int64_t value) {
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(value);
}

// The surface GL draws into. Mesa cannot render into our memory directly, so off screen it is
// a pbuffer of the screen's size and endScene copies each frame across. On the screen (a web
// page's canvas: a window surface, as WebGL has no pbuffers) the host shows it by itself.
EGLSurface createDrawingSurface(const platform::GLTarget& target, EGLDisplay display,
                                EGLConfig config, int32_t width, int32_t height) {
    if (target.drawsOnScreen) return eglCreateWindowSurface(display, config, 0, nullptr);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    return eglCreatePbufferSurface(display, config, surfaceAttributes);
}

} // namespace

struct UIGLView::EglObjects {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
};

// Three set-ups, in this order: EGL, the pixel buffer and the layer that shows it, the
// pbuffer GL draws into and the readback into the pixel buffer (where GL draws on the screen
// itself, platform/GLTarget.h: that surface, and no readback). Only a failed EGL initialization
// stops them; every other failure is reported and set-up goes on.
UIView* UIGLView::initWithFrame(CGRect frame) {
    if (UIView::initWithFrame(frame) == nullptr) return nullptr;
    EglObjects egl;
    if (!setUpEgl(egl)) return this;
    const int32_t width = truncatedSize(frame.size.width);
    const int32_t height = truncatedSize(frame.size.height);
    CoreSurfaceBufferRef buffer = setUpScreenLayer(frame, width, height);
    setUpDrawingSurface(egl, buffer, width, height);
    return this;
}

bool UIGLView::setUpEgl(EglObjects& egl) {
    const platform::GLTarget target = platform::glTarget();
    egl.display = defaultDisplay(target);
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(egl.display, &major, &minor)) return false;
    std::printf("GL version %d.%d\n", major, minor);

    EGLint count = 0;
    if (!eglChooseConfig(egl.display, kConfigAttributes, &egl.config, 1, &count) || count != 1)
        std::puts("failed to find usable config =(");

    const EGLint versioned[] = {EGL_CONTEXT_CLIENT_VERSION, target.contextClientVersion, EGL_NONE};
    const EGLint* contextAttributes = target.contextClientVersion > 0 ? versioned : nullptr;
    egl.context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, contextAttributes);
    if (egl.context == EGL_NO_CONTEXT) std::puts("failed to allocate context =(");
    return true;
}

CoreSurfaceBufferRef UIGLView::setUpScreenLayer(CGRect frame, int32_t width, int32_t height) {
    const int32_t pitch = saturated(int64_t{width} * 2);
    const int32_t allocSize = saturated(int64_t{pitch} * height);
    const CoreSurfaceBufferDescription description{
        .global = true,
        .memoryRegion = kGraphicsMemoryRegion,
        .pitch = pitch,
        .width = width,
        .height = height,
        .pixelFormat = kCoreSurfacePixelFormat565L,
        .allocSize = allocSize,
    };
    CoreSurfaceBufferRef buffer = CoreSurfaceBufferCreate(description);
    CoreSurfaceBufferLock(buffer, kLockForWriting);

    mScreenLayer = LKLayer::layer();
    mScreenLayer->retain();
    mScreenLayer->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
    mScreenLayer->setContents(buffer);
    mScreenLayer->setOpaque(true);
    _layer->addSublayer(mScreenLayer);

    CoreSurfaceBufferUnlock(buffer);
    return buffer;
}

void UIGLView::setUpDrawingSurface(const EglObjects& egl, CoreSurfaceBufferRef buffer,
                                   int32_t width, int32_t height) {
    const platform::GLTarget target = platform::glTarget();
    mDrawsOnScreen = target.drawsOnScreen;
    EGLSurface surface = createDrawingSurface(target, egl.display, egl.config, width, height);
    if (surface == EGL_NO_SURFACE)
        std::printf("failed to create surface =(, %04x\n", static_cast<unsigned>(eglGetError()));

    mEGLDisplay = egl.display;
    mEGLContext = egl.context;
    mEGLSurface = surface;
    mScreenSurface = buffer;

    if (!eglMakeCurrent(egl.display, surface, surface, egl.context))
        std::printf("make current error: %04x\n", static_cast<unsigned>(eglGetError()));
    else if (!mDrawsOnScreen)
        prepareReadback();
}

void UIGLView::beginScene() {
    // A view whose set-up stopped before EGL was up has nothing to bracket.
    if (mEGLDisplay == nullptr) return;
    eglWaitNative(EGL_CORE_NATIVE_ENGINE);
    CoreSurfaceBufferLock(static_cast<CoreSurfaceBufferRef>(mScreenSurface), kLockForWriting);
    mFrameCurrent = eglMakeCurrent(mEGLDisplay, mEGLSurface, mEGLSurface, mEGLContext);
    if (!mFrameCurrent)
        std::printf("make current error: %04x\n", static_cast<unsigned>(eglGetError()));
}

void UIGLView::endScene() {
    if (mEGLDisplay == nullptr) return;
    eglWaitGL();
    // Only a frame that had our context current has anything of ours to read, and a frame
    // drawn on the screen itself needs no copy.
    if (mFrameCurrent && !mDrawsOnScreen) copyFrameToScreenSurface();
    mFrameCurrent = false;
    eglMakeCurrent(mEGLDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    CoreSurfaceBufferUnlock(static_cast<CoreSurfaceBufferRef>(mScreenSurface));
}

// Picks how frames are read back and sizes the buffer for it, once, while the context is
// current: 5-6-5 rows as they are when the GL offers that read format, bytes otherwise.
void UIGLView::prepareReadback() {
    auto* buffer = static_cast<CoreSurfaceBufferRef>(mScreenSurface);
    if (mReadFormat != 0 || buffer == nullptr || mEGLSurface == nullptr) return;
    GLint format = 0;
    GLint type = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &format);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &type);
    size_t bytesPerPixel = 4;
    if (format == GL_RGB && type == GL_UNSIGNED_SHORT_5_6_5) {
        mReadFormat = GL_RGB;
        mReadType = GL_UNSIGNED_SHORT_5_6_5;
        bytesPerPixel = 2;
    } else {
        mReadFormat = GL_RGBA;
        mReadType = GL_UNSIGNED_BYTE;
    }
    const size_t pixels = size_t(buffer->width()) * size_t(buffer->height());
    try {
        mReadback.assign(pixels * bytesPerPixel, 0);
    } catch (const std::bad_alloc&) {
        // Frames then stay unshown rather than taking the program down.
        mReadback.clear();
    }
}

void UIGLView::copyFrameToScreenSurface() {
    prepareReadback(); // when the set-up's own make-current failed
    auto* buffer = static_cast<CoreSurfaceBufferRef>(mScreenSurface);
    if (buffer == nullptr || mEGLSurface == nullptr || mReadback.empty()) return;
    const int width = buffer->width();
    const int height = buffer->height();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, mReadFormat, mReadType, mReadback.data());

    // GL's rows run bottom to top; the pixel buffer's run top to bottom.
    uint8_t* base = buffer->baseAddress();
    const size_t pitch = size_t(buffer->pitch());
    if (mReadType == GL_UNSIGNED_SHORT_5_6_5) {
        const size_t rowBytes = size_t(width) * 2;
        for (int y = 0; y < height; ++y)
            std::memcpy(base + size_t(y) * pitch,
                        mReadback.data() + size_t(height - 1 - y) * rowBytes, rowBytes);
        return;
    }
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = mReadback.data() + size_t(height - 1 - y) * rowBytes;
        uint8_t* dst = base + size_t(y) * pitch;
        for (int x = 0; x < width; ++x, src += 4, dst += 2) {
            const uint16_t pixel = platform::rgb565From8(src[0], src[1], src[2]);
            std::memcpy(dst, &pixel, sizeof pixel);
        }
    }
}

// The demo's one view lives as long as the process, but tests and windows that make views
// again would otherwise leak a context, a surface and a frame's memory with each one.
UIGLView::~UIGLView() {
    if (mEGLDisplay != nullptr) {
        if (mEGLContext != nullptr && eglGetCurrentContext() == mEGLContext)
            eglMakeCurrent(mEGLDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (mEGLSurface != nullptr) eglDestroySurface(mEGLDisplay, mEGLSurface);
        if (mEGLContext != nullptr) eglDestroyContext(mEGLDisplay, mEGLContext);
    }
    if (mScreenLayer != nullptr) {
        // The backing layer may outlive this view's part of the object; it must not show
        // freed memory.
        mScreenLayer->setContents(nullptr);
        mScreenLayer->release();
    }
    CoreSurfaceBufferRelease(static_cast<CoreSurfaceBufferRef>(mScreenSurface));
}
