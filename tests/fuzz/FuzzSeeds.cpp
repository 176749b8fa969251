// fuzz_seeds <map seed folder> <scene seed folder>: the seed corpora of the two fuzz targets,
// made from the asset generator's own files plus short, long and corrupt variants of them.
#include "AssetFiles.h"
#include "AssetImages.h"
#include "MapFileInput.h"
#include "SceneImagesInput.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a whole file. A file that cannot be opened gives an empty result, which main treats as
// failure for the generated maps.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A map file exactly as the generator writes it.
Bytes generatedMap(const assets::Image& image, size_t header, const char* text,
                   const std::filesystem::path& scratch) {
    // The scratch file is removed once read, so only the seed folders are left; an empty result
    // means the generator could not write it.
    if (!assets::writeTextureFile(scratch.string(), image, header, text)) return {};
    Bytes bytes = readFile(scratch);
    std::filesystem::remove(scratch);
    return bytes;
}

// Clamps n to the size, so asking for more bytes than there are returns a copy of all of them.
Bytes head(const Bytes& bytes, size_t n) {
    return Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(n, bytes.size())));
}

bool writeSeeds(const std::filesystem::path& dir,
                const std::vector<std::pair<std::string, Bytes>>& seeds) {
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const auto& [name, input] : seeds)
        ok = fuzzmap::writeFile((dir / name).string(), input) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <map seed folder> <scene seed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path mapDir = argv[1];
    const std::filesystem::path sceneDir = argv[2];
    // A sibling of the map folder, e.g. seeds/map gives seeds/map.tmp.dat, so the scratch file
    // never lands among the seeds.
    const std::filesystem::path scratch = mapDir.string() + ".tmp.dat";

    // The generator's map files: map2.dat (46-byte header, 256 x 256 x 4) and map1.dat (45-byte
    // header, 1024 x 1024 x 3).
    const assets::Image reflection = assets::makeReflection();
    const Bytes map2 =
        generatedMap(reflection, 46, "water-demo map2 256x256 BGRA reflection", scratch);
    const Bytes map1 =
        generatedMap(assets::makePoolWater(), 45, "water-demo map1 1024x1024 BGR pool", scratch);
    const Bytes map2Content = assets::textureFileContent(reflection, 46, "map2");
    if (map2.empty() || map1.empty()) return 1;

    Bytes badCrc = map2;
    // The last eight bytes of a gzip stream are the CRC-32 then the length, so size - 8 hits the
    // CRC while the length stays right.
    badCrc[badCrc.size() - 8] ^= 0x55; // the trailer's CRC-32
    Bytes badData = map2;
    badData[badData.size() / 2] ^= 0xff; // inside the deflate data
    // Content with 5000 bytes past a slot's header and pixels, gzipped again below.
    Bytes longer = map2Content;
    longer.resize(longer.size() + 5000, 0x77);
    Bytes plain = head(map2Content, 46 + 4 * 300); // no gzip header: read as it is

    const Bytes pattern{10, 20, 30, 40, 50, 60, 70};
    // The rawInput seeds use the even form, the file as it is; map2-gzip-header-only keeps just
    // the fixed 10-byte gzip header. The generatedInput seeds use the odd form, so exactly-map2
    // asks for 46 + 262144 = 262190 bytes and exactly-map1 for 45 + 3145728 = 3145773, both below
    // kMaxGenerated and thus unchanged by its modulo.
    const std::vector<std::pair<std::string, Bytes>> mapSeeds = {
        {"map2-generated", fuzzmap::rawInput(map2)},
        {"map1-generated", fuzzmap::rawInput(map1)},
        {"map2-truncated-stream", fuzzmap::rawInput(head(map2, map2.size() / 2))},
        {"map2-gzip-header-only", fuzzmap::rawInput(head(map2, 10))},
        {"map2-bad-crc", fuzzmap::rawInput(badCrc)},
        {"map2-bad-deflate-data", fuzzmap::rawInput(badData)},
        {"map2-longer", fuzzmap::rawInput(fuzzmap::gzip(longer))},
        {"map2-header-only", fuzzmap::rawInput(fuzzmap::gzip(head(map2Content, 46)))},
        {"plain-not-gzip", fuzzmap::rawInput(plain)},
        {"empty", fuzzmap::rawInput({})},
        {"fewer-than-a-header", fuzzmap::generatedInput(30, pattern)},
        {"fewer-pixels", fuzzmap::generatedInput(1000, pattern)},
        {"exactly-map2", fuzzmap::generatedInput(46 + 256 * 256 * 4, pattern)},
        {"exactly-map1", fuzzmap::generatedInput(45 + 1024 * 1024 * 3, pattern)},
        {"more-than-map1", fuzzmap::generatedInput(45 + 1024 * 1024 * 3 + 200000, pattern)},
    };

    // The generator's raw images, whole, one byte short, longer, empty and missing.
    const Bytes sky = assets::makeSky().pixels;
    const Bytes stone = assets::makeStone().pixels;
    // The longer variant appends 1000 bytes of 0x42 to the stone and serves as both images.
    Bytes longStone = stone;
    longStone.insert(longStone.end(), 1000, 0x42);
    using fuzzscene::Images;
    // encode stores the sky's length, so a short sky keeps only its own bytes. In the missing
    // seeds the absent image is left empty, since it is never written.
    const std::vector<std::pair<std::string, Bytes>> sceneSeeds = {
        {"generated", fuzzscene::encode(Images{false, false, sky, stone})},
        {"sky-short", fuzzscene::encode(Images{false, false, head(sky, sky.size() - 1), stone})},
        {"stone-short",
         fuzzscene::encode(Images{false, false, sky, head(stone, stone.size() - 1)})},
        {"both-longer", fuzzscene::encode(Images{false, false, longStone, longStone})},
        {"both-empty", fuzzscene::encode(Images{false, false, {}, {}})},
        {"sky-missing", fuzzscene::encode(Images{true, false, {}, stone})},
        {"stone-missing", fuzzscene::encode(Images{false, true, sky, {}})},
    };

    // A failure in the map folder skips the scene folder; either failure gives exit code 1.
    if (!writeSeeds(mapDir, mapSeeds) || !writeSeeds(sceneDir, sceneSeeds)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write the seeds\n");
        return 1;
    }
    return 0;
}
