// libFuzzer target: any bytes as sky.raw and stone3.raw (either possibly missing) for the scene
// view's image loading, through the real TestGLView::initWithFrame and one drawRect, with the
// views on the recording GL/EGL double. Besides the sanitizers' checks: the message printed,
// the surface created only from two whole images, the images holding the files' first 49152
// bytes and uploaded as such, and no file left open.
#include "GLRecorder.h"
#include "ImageFolder.h"
#include "SceneImagesInput.h"
#include "TestGLView.h"
#include "dmFlotte.h"
#include "platform/NSObject.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kImageDir = FUZZ_IMAGE_DIR;
constexpr size_t kImage = TestGLView::kImageBytes;
const std::string kCannotOpen = "\nCouldn't open /tmp/kelvra";
const std::string kShortRead = "\nFile /tmp/kelvra.bmp doesn't look like a bmp data";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "scene-image fuzz: %s\n", what.c_str());
    std::abort();
}

void place(const char* name, bool missing, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path file = kImageDir / name;
    std::filesystem::remove(file);
    if (missing) return;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) fail("cannot write " + file.string());
}

int openFiles() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) fail("cannot list /proc/self/fd");
    while (readdir(dir) != nullptr)
        ++count;
    closedir(dir);
    return count;
}

// Standard output goes to a file the target reads back after each input.
int printed = -1;

void clearPrinted() {
    std::fflush(stdout);
    if (ftruncate(printed, 0) != 0 || lseek(printed, 0, SEEK_SET) != 0) fail("stdout reset");
}

std::string readPrinted() {
    std::fflush(stdout);
    std::string text;
    char chunk[256];
    ssize_t n;
    off_t at = 0;
    while ((n = pread(printed, chunk, sizeof chunk, at)) > 0) {
        text.append(chunk, size_t(n));
        at += n;
    }
    return text;
}

bool holds(const char* image, const std::vector<uint8_t>& file) {
    return image != nullptr && std::memcmp(image, file.data(), kImage) == 0;
}

// The bytes DrawCube uploaded into texture name `name` in the last frame.
const gldouble::Call* upload(double name) {
    double bound = -1;
    const gldouble::Call* found = nullptr;
    for (const gldouble::Call& call : gldouble::log()) {
        if (call.name == "glBindTexture") bound = call.arg(1);
        if (call.name == "glTexImage2D" && bound == name) found = &call;
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories(kImageDir);
    setImageFolder(kImageDir.string());
    char capture[] = "/tmp/water-fuzz-stdout-XXXXXX";
    const int fd = mkstemp(capture);
    if (fd < 0) fail("cannot create the stdout capture");
    unlink(capture);
    std::fflush(stdout);
    if (dup2(fd, STDOUT_FILENO) < 0) fail("cannot redirect stdout");
    close(fd);
    printed = STDOUT_FILENO;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzscene::Images images = fuzzscene::decode(data, size);
    place("sky.raw", images.skyMissing, images.sky);
    place("stone3.raw", images.stoneMissing, images.stone);

    gldouble::reset();
    NSAutoreleasePool* pool = (new NSAutoreleasePool)->init();
    const int filesBefore = openFiles();
    clearPrinted();

    auto* view = new TestGLView;
    if (view->initWithFrame(CGRectMake(0, 0, 320, 480)) != view) fail("initWithFrame refused");
    const std::string out = readPrinted();
    if (openFiles() != filesBefore) fail("an image file was left open");

    const bool missing = images.skyMissing || images.stoneMissing;
    const bool whole = images.sky.size() >= kImage && images.stone.size() >= kImage;
    const std::string& message = missing ? kCannotOpen : whole ? std::string() : kShortRead;
    if (out.compare(0, message.size(), message) != 0 ||
        out.find("\nCouldn't") != (message == kCannotOpen ? 0 : std::string::npos) ||
        out.find("\nFile") != (message == kShortRead ? 0 : std::string::npos))
        fail("printed \"" + out + "\", expected the message \"" + message + "\" first");
    if (out.find("GL version ") == std::string::npos) fail("the views were not set up");
    if ((gFlotte != nullptr) != message.empty()) fail("surface created from bad images");
    if (missing && (view->mbmpImage != nullptr || view->mbmpImage2 != nullptr))
        fail("buffers allocated although a file is missing");
    if (message.empty() &&
        (!holds(view->mbmpImage, images.sky) || !holds(view->mbmpImage2, images.stone)))
        fail("the images do not hold the files' first bytes");

    // One frame uploads the images as they are (nothing at all when they were not allocated).
    gldouble::reset();
    view->drawRect(view->frame());
    const gldouble::Call* sky = upload(1);
    const gldouble::Call* stone = upload(2);
    if (sky == nullptr || stone == nullptr) fail("a frame uploaded no images");
    if (message.empty() &&
        (sky->bytes != std::vector<uint8_t>(images.sky.begin(), images.sky.begin() + kImage) ||
         stone->bytes != std::vector<uint8_t>(images.stone.begin(), images.stone.begin() + kImage)))
        fail("the frame uploaded other bytes than the images");
    if (missing && (!sky->bytes.empty() || !stone->bytes.empty()))
        fail("the frame uploaded pixels it never read");

    view->release();
    pool->release();
    delete gFlotte;
    gFlotte = nullptr;
    gldouble::reset();
    return 0;
}
