// Loading and fitting a large photo: a 4000 x 3000 JPEG and PNG, made here into a temporary
// folder, each read and scaled to 1024 x 1024 several times in a child process of its own, so
// that its peak memory is the reader's and not the generator's. Each is read twice: told the
// size it is wanted at (the JPEG decoded at half size, the PNG averaged to half size row by
// row as it is decoded), and at full size. Wall-clock and CPU times
// are both given: on a busy machine the CPU time is the one to compare.
// Usage: bench-pictures [repetitions]
#include "PictureEncoders.h"
#include "pictures/PictureFit.h"
#include "pictures/PictureLoader.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kFit = 1024;

// Something like a photo: smooth shapes with fine grain, so that the PNG compresses as a
// photo does rather than as a flat colour.
std::vector<uint8_t> photo() {
    std::vector<uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    std::mt19937 random(1);
    std::size_t i = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double u = x / double(kWidth), v = y / double(kHeight);
            const double shape = std::sin(9 * u + 4 * v) * std::cos(7 * v - 3 * u);
            const int grain = int(random() % 9) - 4;
            rgb[i++] = uint8_t(std::clamp(int(120 + 90 * shape + 60 * u) + grain, 0, 255));
            rgb[i++] = uint8_t(std::clamp(int(110 + 80 * shape * v + 40) + grain, 0, 255));
            rgb[i++] = uint8_t(std::clamp(int(150 - 70 * shape + 50 * v) + grain, 0, 255));
        }
    return rgb;
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "bench-pictures: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Clocks {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();
};

struct Spent {
    double wallMs, cpuMs;
};

Spent since(const Clocks& start) {
    const Clocks now;
    return {std::chrono::duration<double, std::milli>(now.wall - start.wall).count(),
            double(now.cpu - start.cpu) * 1000.0 / CLOCKS_PER_SEC};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// In a child process: load and fit `repetitions` times, print the median times and the peak
// memory against the picture's full decoded size (RGB, 8 bits a channel).
void measure(const std::filesystem::path& path, pictures::WantedSize wanted, int repetitions) {
    const long before = maxRssKb();
    std::vector<double> loadWall, loadCpu, fitWall, fitCpu;
    int decodedWidth = 0;
    for (int r = 0; r < repetitions; ++r) {
        const Clocks loadStart;
        pictures::PictureResult picture = pictures::loadPicture(path.string(), {}, wanted);
        const Spent load = since(loadStart);
        if (!picture) {
            std::fprintf(stderr, "%s\n", picture.error().message.c_str());
            std::exit(1);
        }
        decodedWidth = picture->width;
        const Clocks fitStart;
        const pictures::Picture fitted = pictures::fitPicture(*picture, kFit, kFit);
        const Spent fit = since(fitStart);
        if (fitted.pixels.size() != std::size_t(kFit) * kFit * 3) std::exit(1);
        loadWall.push_back(load.wallMs);
        loadCpu.push_back(load.cpuMs);
        fitWall.push_back(fit.wallMs);
        fitCpu.push_back(fit.cpuMs);
    }
    const double peakMb = double(maxRssKb() - before) / 1024.0;
    const double fullMb = double(kWidth) * kHeight * 3 / (1024.0 * 1024.0);
    std::printf("%s (%.1f MB, decoded %d wide): load %.1f ms (CPU %.1f), fit %.1f ms (CPU %.1f), "
                "total CPU %.1f ms; peak memory +%.1f MB = %.2f x the full decoded %.1f MB\n",
                path.filename().c_str(),
                double(std::filesystem::file_size(path)) / (1024.0 * 1024.0), decodedWidth,
                median(loadWall), median(loadCpu), median(fitWall), median(fitCpu),
                median(loadCpu) + median(fitCpu), peakMb, peakMb / fullMb, fullMb);
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 5;
    if (argc > 2 || repetitions < 1) {
        std::fprintf(stderr, "usage: bench-pictures [repetitions]\n");
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-pictures-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("bench-pictures: mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    {
        pictures::JpegImage jpeg;
        jpeg.width = kWidth;
        jpeg.height = kHeight;
        jpeg.samples = photo();
        jpeg.quality = 90;
        writeFile(folder / "photo.jpg", pictures::encodeJpeg(jpeg));
        pictures::PngImage png;
        png.width = kWidth;
        png.height = kHeight;
        png.samples.assign(jpeg.samples.begin(), jpeg.samples.end());
        writeFile(folder / "photo.png", pictures::encodePng(png));
    }
    std::printf("%d x %d pictures fitted to %d x %d, median of %d runs:\n", kWidth, kHeight, kFit,
                kFit, repetitions);
    std::fflush(stdout);
    int status = 0;
    const pictures::WantedSize wanted{kFit, kFit};
    const std::pair<const char*, pictures::WantedSize> runs[] = {
        {"photo.jpg", wanted}, {"photo.jpg", {}}, {"photo.png", wanted}, {"photo.png", {}}};
    for (const auto& [name, size] : runs) {
        const pid_t child = fork();
        if (child == 0) {
            measure(folder / name, size, repetitions);
            std::fflush(stdout);
            _exit(0);
        }
        int childStatus = 1;
        if (child < 0 || waitpid(child, &childStatus, 0) < 0 || childStatus != 0) status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
