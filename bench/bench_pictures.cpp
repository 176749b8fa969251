// Loading and fitting a large photo: a 4000 x 3000 JPEG and PNG, made here into a temporary
// folder, each read and scaled to 1024 x 1024 several times in a child process of its own, so
// that its peak memory is the reader's and not the generator's.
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

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// In a child process: load and fit `repetitions` times, print the times and the peak.
void measure(const std::filesystem::path& path, int repetitions) {
    const long before = maxRssKb();
    std::vector<double> loads, fits;
    std::size_t decodedBytes = 0;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        pictures::PictureResult picture = pictures::loadPicture(path.string());
        loads.push_back(msSince(start));
        if (!picture) {
            std::fprintf(stderr, "%s\n", picture.error().message.c_str());
            std::exit(1);
        }
        decodedBytes = picture->pixels.size();
        const auto fitStart = std::chrono::steady_clock::now();
        const pictures::Picture fitted = pictures::fitPicture(*picture, kFit, kFit);
        fits.push_back(msSince(fitStart));
        if (fitted.pixels.size() != std::size_t(kFit) * kFit * 3) std::exit(1);
    }
    const double peakMb = double(maxRssKb() - before) / 1024.0;
    const double decodedMb = double(decodedBytes) / (1024.0 * 1024.0);
    std::sort(loads.begin(), loads.end());
    std::sort(fits.begin(), fits.end());
    const std::size_t mid = loads.size() / 2;
    std::printf("%-4s %6.1f MB file: load %6.1f ms (best %6.1f), fit %5.1f ms (best %5.1f), "
                "total %6.1f ms; peak memory +%.1f MB = %.2f x the decoded %.1f MB\n",
                path.extension().c_str() + 1,
                double(std::filesystem::file_size(path)) / (1024.0 * 1024.0), loads[mid], loads[0],
                fits[mid], fits[0], loads[mid] + fits[mid], peakMb, peakMb / decodedMb, decodedMb);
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
        pictures::JpegImage jpeg{kWidth, kHeight, 3, photo(), 90, 0, false};
        writeFile(folder / "photo.jpg", pictures::encodeJpeg(jpeg));
        pictures::PngImage png{kWidth, kHeight, 2, 8, false, {}, {}, {}, 6};
        png.samples.assign(jpeg.samples.begin(), jpeg.samples.end());
        writeFile(folder / "photo.png", pictures::encodePng(png));
    }
    std::printf("%d x %d pictures fitted to %d x %d, median of %d runs:\n", kWidth, kHeight, kFit,
                kFit, repetitions);
    std::fflush(stdout);
    int status = 0;
    for (const char* name : {"photo.jpg", "photo.png"}) {
        const pid_t child = fork();
        if (child == 0) {
            measure(folder / name, repetitions);
            std::fflush(stdout);
            _exit(0);
        }
        int childStatus = 1;
        if (child < 0 || waitpid(child, &childStatus, 0) < 0 || childStatus != 0) status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
