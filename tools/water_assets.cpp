// water-assets <output directory>: writes map1.dat, map2.dat, sky.raw and stone3.raw, the
// textures the demo reads, all drawn by this program.
//
// The pool picture (map1.dat) is most of the work, so it can also be drawn in bands by several
// processes and joined:
//   water-assets --pool-rows <first> <count> <file>  writes those rows of the pool picture, RGB
//   water-assets --pool <file> <output directory>    writes the four files, the pool picture's
//                                                    pixels read from <file> (all its rows)
#include "AssetFiles.h"
#include "AssetImages.h"
#include "RegularFile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage = "usage: %s <output directory>\n"
                               "       %s --pool-rows <first> <count> <file>\n"
                               "       %s --pool <pool pixels file> <output directory>\n";

std::optional<int> parseCount(const char* text) {
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    if (error != std::errc() || at != end || value < 0) return std::nullopt;
    return value;
}

// The pool picture's pixels from a file --pool-rows wrote, or a one-line reason.
std::optional<assets::Image> readPool(const std::string& path, std::string& reason) {
    std::string why;
    std::FILE* f = openRegularFileStream(path.c_str(), &why);
    if (f == nullptr) {
        reason = path + ": " + why;
        return std::nullopt;
    }
    assets::Image pool(assets::kPoolWaterSize, assets::kPoolWaterSize, 3);
    const size_t read = std::fread(pool.pixels.data(), 1, pool.pixels.size(), f);
    const bool longer = read == pool.pixels.size() && std::fgetc(f) != EOF;
    std::fclose(f);
    if (read != pool.pixels.size() || longer) {
        reason = path + ": " + (longer ? "more" : std::to_string(read)) +
                 " bytes, the pool picture is " + std::to_string(pool.pixels.size());
        return std::nullopt;
    }
    return pool;
}

int writeAll(const std::string& directory, const assets::Image& pool) {
    const std::string dir = directory + "/";
    struct Step {
        const char* name;
        bool ok;
    };
    // map1.dat feeds a 3-byte slot (45-byte header), map2.dat a 4-byte slot (46 bytes).
    const Step steps[] = {
        {"map1.dat", assets::writeTextureFile(dir + "map1.dat", pool, 45,
                                              "water-demo map1 1024x1024 BGR pool")},
        {"map2.dat", assets::writeTextureFile(dir + "map2.dat", assets::makeReflection(), 46,
                                              "water-demo map2 256x256 BGRA reflection")},
        {"sky.raw", assets::writeRawFile(dir + "sky.raw", assets::makeSky())},
        {"stone3.raw", assets::writeRawFile(dir + "stone3.raw", assets::makeStone())},
    };
    int status = 0;
    for (const Step& s : steps) {
        if (!s.ok) {
            std::fprintf(stderr, "water-assets: cannot write %s%s\n", dir.c_str(), s.name);
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') return writeAll(argv[1], assets::makePoolWater());
    if (argc == 5 && std::strcmp(argv[1], "--pool-rows") == 0) {
        const std::optional<int> first = parseCount(argv[2]), count = parseCount(argv[3]);
        if (!first || !count || *first > assets::kPoolWaterSize ||
            *count > assets::kPoolWaterSize - *first) {
            std::fprintf(stderr, "water-assets: rows %s and %s are not within the pool's %d\n",
                         argv[2], argv[3], assets::kPoolWaterSize);
            return 2;
        }
        if (!assets::writeRawFile(argv[4], assets::makePoolWaterRows(*first, *count))) {
            std::fprintf(stderr, "water-assets: cannot write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--pool") == 0) {
        std::string reason;
        const std::optional<assets::Image> pool = readPool(argv[2], reason);
        if (!pool) {
            std::fprintf(stderr, "water-assets: %s\n", reason.c_str());
            return 1;
        }
        return writeAll(argv[3], *pool);
    }
    std::fprintf(stderr, kUsage, argv[0], argv[0], argv[0]);
    return 2;
}
