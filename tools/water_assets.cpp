// water-assets <output directory>: writes map1.dat, map2.dat, sky.raw and stone3.raw, the
// textures the demo reads, all drawn by this program.
#include "AssetFiles.h"
#include "AssetImages.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    struct Step {
        const char* name;
        bool ok;
    };
    // map1.dat feeds a 3-byte slot (45-byte header), map2.dat a 4-byte slot (46 bytes).
    const Step steps[] = {
        {"map1.dat", assets::writeTextureFile(dir + "map1.dat", assets::makePoolWater(), 45,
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
