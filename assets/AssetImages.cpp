// Procedural pictures for the demo's textures. Pixel centres are sampled at (x + 0.5) / width,
// and every noise is periodic over the unit square, so each image tiles, except the sky, which
// is laid out around its middle.
#include "AssetImages.h"

#include "Noise.h"

#include <cmath>
#include <vector>

namespace assets {
namespace {

float centre(int i, int n) {
    return (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

void putRgb(uint8_t* p, Color c) {
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
}

// Bright lines where two caustic cells meet; 1 on a line, 0 inside a cell.
float causticLines(const CellularNoise& cells, float u, float v) {
    const Cellular c = cells(u, v);
    const float line = 1.0f - smoothstep(0.0f, 0.14f, c.f2 - c.f1);
    return line * line;
}

} // namespace

Image makePoolWater() {
    return makePoolWaterRows(0, kPoolWaterSize);
}

Image makePoolWaterRows(int first, int count) {
    constexpr int kSize = kPoolWaterSize;
    constexpr int kTiles = 16;
    const Color tileLight{0.86f, 0.94f, 0.96f};
    const Color tileAccent{0.22f, 0.47f, 0.78f};
    const Color grout{0.58f, 0.64f, 0.66f};
    const Color deepWater{0.16f, 0.52f, 0.68f};
    const Color shallowWater{0.42f, 0.82f, 0.88f};
    const Color light{0.40f, 0.47f, 0.44f};
    const Fbm wobbleU(8, 3, 11u), wobbleV(8, 3, 12u), depth(3, 4, 31u);
    const CellularNoise refracted(11, 41u), straight(7, 42u);

    // The three smooth fields are sampled at the pixel centres: each column is placed on
    // their lattices once, each row once per row.
    std::vector<Fbm::Axis> wobbleUColumns, wobbleVColumns, depthColumns;
    for (int x = 0; x < kSize; ++x) {
        const float u = centre(x, kSize);
        wobbleUColumns.push_back(wobbleU.axis(u));
        wobbleVColumns.push_back(wobbleV.axis(u));
        depthColumns.push_back(depth.axis(u));
    }

    Image img(kSize, count, 3);
    for (int y = 0; y < count; ++y) {
        const float v = centre(first + y, kSize);
        const Fbm::Axis wobbleURow = wobbleU.axis(v), wobbleVRow = wobbleV.axis(v),
                        depthRow = depth.axis(v);
        for (int x = 0; x < kSize; ++x) {
            const float u = centre(x, kSize);
            // Refraction wobbles the tile lines a little.
            const float wu = u + 0.004f * (wobbleU(wobbleUColumns[size_t(x)], wobbleURow) - 0.5f);
            const float wv = v + 0.004f * (wobbleV(wobbleVColumns[size_t(x)], wobbleVRow) - 0.5f);
            const float tu = wu * kTiles, tv = wv * kTiles;
            const float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
            const float edge = std::fmin(std::fmin(fu, 1.0f - fu), std::fmin(fv, 1.0f - fv));
            const float groutMask = 1.0f - smoothstep(0.025f, 0.055f, edge);
            const auto col = static_cast<int32_t>(std::floor(tu)) & (kTiles - 1);
            const auto row = static_cast<int32_t>(std::floor(tv)) & (kTiles - 1);
            Color tile = scale(tileLight, 0.94f + 0.08f * hashUnit(col, row, 21u));
            // A border of dark tiles two tiles in from each edge frames the pool floor.
            if (col == 2 || col == 13 || row == 2 || row == 13)
                tile = scale(tileAccent, 0.92f + 0.1f * hashUnit(col, row, 22u));
            const Color bottom = mix(tile, grout, groutMask);

            const Color water =
                mix(deepWater, shallowWater, depth(depthColumns[size_t(x)], depthRow));
            Color c{bottom.r * water.r, bottom.g * water.g, bottom.b * water.b};
            const float caustic =
                0.6f * causticLines(refracted, wu, wv) + 0.25f * causticLines(straight, u, v);
            c.r += light.r * caustic;
            c.g += light.g * caustic;
            c.b += light.b * caustic;
            putRgb(img.at(x, y), c);
        }
    }
    return img;
}

Image makeReflection() {
    constexpr int kSize = 256;
    const Color zenith{0.26f, 0.50f, 0.88f};
    const Color horizon{0.78f, 0.87f, 0.95f};
    const Color cloud{0.97f, 0.97f, 0.98f};
    const Color sun{1.0f, 0.94f, 0.78f};
    const Fbm clouds(4, 5, 51u);

    Image img(kSize, kSize, 4);
    for (int y = 0; y < kSize; ++y) {
        const float v = centre(y, kSize);
        for (int x = 0; x < kSize; ++x) {
            const float u = centre(x, kSize);
            // 0 at the centre (flat water looks straight up), 1 at the middle of each edge.
            // |u - 0.5| is continuous across the wrap, so the image still tiles.
            const float du = u - 0.5f, dv = v - 0.5f;
            const float rim = 4.0f * (du * du + dv * dv);
            Color c = mix(zenith, horizon, smoothstep(0.0f, 1.3f, rim));
            const float cover = smoothstep(0.5f, 0.74f, clouds(u, v));
            c = mix(c, cloud, 0.85f * cover);
            const float su = u - 0.63f, sv = v - 0.38f;
            const float s2 = su * su + sv * sv;
            const float glint = (1.0f - smoothstep(0.0f, 0.0015f, s2)) +
                                0.35f * (1.0f - smoothstep(0.0f, 0.02f, s2));
            c.r += sun.r * glint;
            c.g += sun.g * glint;
            c.b += sun.b * glint;
            // Reflection strength: more on steep slopes (Fresnel), on clouds and in the glint.
            const float alpha = 0.28f + 0.55f * smoothstep(0.0f, 1.0f, rim) + 0.15f * cover + glint;
            uint8_t* p = img.at(x, y);
            putRgb(p, c);
            p[3] = toByte(alpha);
        }
    }
    return img;
}

Image makeSky() {
    constexpr int kSize = 128;
    const Color zenith{0.09f, 0.29f, 0.64f};
    const Color midSky{0.45f, 0.68f, 0.92f};
    const Color horizon{0.82f, 0.88f, 0.93f};
    const Color cloudLit{0.98f, 0.98f, 1.0f};
    const Color cloudShade{0.64f, 0.70f, 0.80f};
    const Color sunCore{1.0f, 1.0f, 0.96f};
    const Color sunGlow{1.0f, 0.86f, 0.60f};
    // About 12 texels from the middle, in clear sky: away from flat water, within reach of
    // ordinary crests.
    const float sunU = 0.42f, sunV = 0.45f;
    const Fbm clouds(6, 5, 62u), billows(12, 3, 63u);

    Image img(kSize, kSize, 3);
    for (int y = 0; y < kSize; ++y) {
        const float v = centre(y, kSize);
        for (int x = 0; x < kSize; ++x) {
            const float u = centre(x, kSize);
            const float du = u - 0.5f, dv = v - 0.5f;
            const float r = std::sqrt(du * du + dv * dv);
            // Most crests tilt the lookup less than 0.1 from the middle, so the blue lightens
            // quickly there (eased out); the first 0.01 stays zenith so that the rim of a crest
            // does not draw a contour on flat water. The haze is for the steepest flanks.
            const float b = std::fmin(std::fmax((r - 0.01f) / 0.19f, 0.0f), 1.0f);
            const float haze = smoothstep(0.18f, 0.48f, r);
            Color c = mix(zenith, midSky, b * (2.0f - b));
            c = mix(c, horizon, haze);

            // Scattered clouds, none overhead: flat water reflects clear zenith blue.
            const float density = clouds(u, v);
            const float cover = smoothstep(0.52f, 0.8f, density) * smoothstep(0.04f, 0.12f, r);
            // Thick parts of a cloud are lit on top and grey underneath; far ones fade in haze.
            const float thick = smoothstep(0.55f, 0.85f, density * 0.5f + billows(u, v) * 0.5f);
            const Color cloud = mix(mix(cloudLit, cloudShade, thick), horizon, haze);
            c = mix(c, cloud, 0.85f * cover);

            // A warm glow falling off with distance from the sun, then its white disc.
            const float su = u - sunU, sv = v - sunV;
            const float s2 = su * su + sv * sv;
            const float g = 0.0012f / (0.0012f + s2);
            const float glow = 0.8f * g * g + 0.1f * g;
            c.r += sunGlow.r * glow;
            c.g += sunGlow.g * glow;
            c.b += sunGlow.b * glow;
            c = mix(c, sunCore, 1.0f - smoothstep(0.00012f, 0.0003f, s2));
            putRgb(img.at(x, y), c);
        }
    }
    return img;
}

Image makeStone() {
    constexpr int kSize = 128;
    constexpr int kStones = 7;
    const Color sandy{0.66f, 0.61f, 0.53f};
    const Color grey{0.50f, 0.49f, 0.47f};
    const Color bluish{0.47f, 0.50f, 0.53f};
    const Color mortar{0.30f, 0.30f, 0.28f};
    const Fbm wobbleU(4, 3, 71u), wobbleV(4, 3, 72u), grains(32, 3, 75u);
    const CellularNoise stones(kStones, 73u);

    Image img(kSize, kSize, 3);
    for (int y = 0; y < kSize; ++y) {
        const float v = centre(y, kSize);
        for (int x = 0; x < kSize; ++x) {
            const float u = centre(x, kSize);
            const float wu = u + 0.025f * (wobbleU(u, v) - 0.5f);
            const float wv = v + 0.025f * (wobbleV(u, v) - 0.5f);
            const Cellular c = stones(wu, wv);
            const float edge = c.f2 - c.f1;
            const float mortarMask = 1.0f - smoothstep(0.06f, 0.15f, edge);
            Color stone = mix(grey, sandy, hashUnit(c.cell, 0, 74u));
            if (hashUnit(c.cell, 1, 74u) < 0.3f) stone = bluish;
            // Rounded stones: brighter towards the middle of each.
            const float shade = 0.72f + 0.38f * smoothstep(0.0f, 0.45f, edge);
            const float grain = 0.82f + 0.3f * grains(u, v);
            const Color lit = scale(stone, shade * grain);
            putRgb(img.at(x, y), mix(lit, scale(mortar, grain), mortarMask));
        }
    }
    return img;
}

} // namespace assets
