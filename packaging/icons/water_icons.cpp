// water-icons <folder> <size>...: the program's icons, a frame of the water rendered headless at
// the screen's own aspect, its middle square scaled down to each of the usual sizes, written as
// <folder>/<size>x<size>/apps/water-demo.png.
#include "GLViewTestApp.h"
#include "PngWriter.h"
#include "platform/CoreSurface.h"
#include "platform/NSObject.h"
#include "platform/UIApplication.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The screen is 2:3, as the demo's; the surface covers it all (a square screen would show the
// clear colour beside it).
constexpr int kRendered = 512;
constexpr int kScreenHeight = kRendered * 3 / 2;
// A frame with two drops' rings and glints in the middle square.
constexpr long kFrame = 120;

struct Buffer {
    CoreSurfaceBufferRef ref;
    explicit Buffer(int size) {
        CoreSurfaceBufferDescription d;
        d.memoryRegion = "PurpleGFXMem";
        d.width = d.height = size;
        d.pitch = size * 2;
        d.allocSize = d.pitch * size;
        d.pixelFormat = kCoreSurfacePixelFormat565L;
        ref = CoreSurfaceBufferCreate(d);
    }
    ~Buffer() { CoreSurfaceBufferRelease(ref); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};

// Area averaging, the filter that keeps a downscaled picture's brightness and detail honest.
bool scale(const CoreSurfaceBuffer& from, CoreSurfaceBuffer& to) {
    SwsContext* context =
        sws_getContext(from.width(), from.height(), AV_PIX_FMT_RGB565LE, to.width(), to.height(),
                       AV_PIX_FMT_RGB565LE, SWS_AREA, nullptr, nullptr, nullptr);
    if (context == nullptr) return false;
    const uint8_t* source[] = {from.baseAddress()};
    const int sourcePitch[] = {from.pitch()};
    uint8_t* target[] = {to.baseAddress()};
    const int targetPitch[] = {to.pitch()};
    const int rows = sws_scale(context, source, sourcePitch, 0, from.height(), target, targetPitch);
    sws_freeContext(context);
    return rows == to.height();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > kRendered) {
            std::fprintf(stderr, "water-icons: a size is 1 to %d, not '%s'\n", kRendered, argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) {
        std::fprintf(stderr, "usage: water-icons <output folder> <size>...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    Buffer frame(kRendered);
    bool rendered = false;
    UIApplicationRunOptions run;
    run.backend = UIApplicationRunOptions::Backend::Headless;
    run.realTime = false;
    run.screenWidth = kRendered;
    run.screenHeight = kScreenHeight;
    run.maxFrames = kFrame + 1;
    run.onFrame = [&](long n, const CoreSurfaceBuffer& pixels) {
        if (n != kFrame || frame.ref == nullptr) return;
        const int top = (kScreenHeight - kRendered) / 2;
        for (int y = 0; y < kRendered; ++y)
            std::copy_n(pixels.baseAddress() + (top + y) * pixels.pitch(), kRendered * 2,
                        frame.ref->baseAddress() + y * frame.ref->pitch());
        rendered = true;
    };
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int status = UIApplicationMain(1, argv, UIApplicationClassOf<GLViewTestApp>(), run);
    pool->release();
    if (status != 0) return status;
    if (!rendered) {
        std::fprintf(stderr, "water-icons: no frame %ld was rendered\n", kFrame);
        return 1;
    }
    for (int size : sizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = out / name / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        Buffer icon(size);
        if (icon.ref == nullptr || !scale(*frame.ref, *icon.ref)) {
            std::fprintf(stderr, "water-icons: cannot scale the frame to %s\n", name.c_str());
            return 1;
        }
        const std::string failure = writePng565(*icon.ref, (folder / "water-demo.png").string());
        if (!failure.empty()) {
            std::fprintf(stderr, "water-icons: %s\n", failure.c_str());
            return 1;
        }
    }
    return 0;
}
