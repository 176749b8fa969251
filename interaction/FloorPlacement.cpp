#include "FloorPlacement.h"

#include "SurfaceGeometry.h"

#include "pictures/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace surface_geometry;

// The camera as resetView leaves it: 7 scene units away, 50 degrees of field of view.
constexpr double kStartDistance = 7.0;
constexpr double kStartFieldOfView = 50.0;
// The mesh's base texture coordinates step by 1/49 from vertex to vertex.
constexpr double kVerticesPerTexture = 49.0;

double sOfX(double x) {
    return (x * kRowsPerUnit + kMeshOrigin) / kVerticesPerTexture;
}
double tOfY(double y) {
    return (y * kColumnsPerUnit + kMeshOrigin) / kVerticesPerTexture;
}
double xOfS(double s) {
    return (s * kVerticesPerTexture - kMeshOrigin) / kRowsPerUnit;
}
double yOfT(double t) {
    return (t * kVerticesPerTexture - kMeshOrigin) / kColumnsPerUnit;
}

// Sampling one axis of the fitted picture: the two pixels around a point and the weight of
// the second.
struct Tap {
    int first, second;
    float weight;
};
Tap tapAt(double fraction, int size) {
    const double at = std::clamp(fraction, 0.0, 1.0) * size - 0.5;
    const int first = std::clamp(int(std::floor(at)), 0, size - 1);
    const int second = std::min(first + 1, size - 1);
    return {first, second, float(std::clamp(at - first, 0.0, 1.0))};
}

// Texel (row, column) of the texture takes the picture's point (u, v) = (across from the
// left, down from the top) that columnU[row] and rowV[column] give: the picture is turned so
// that its rows run along t and its columns along s, both reversed.
pictures::Picture turned(const pictures::Picture& fit, int side, const std::vector<Tap>& across,
                         const std::vector<Tap>& down) {
    pictures::Picture out;
    out.width = side;
    out.height = side;
    out.channels = 3;
    out.pixels.resize(std::size_t(side) * side * 3);
    uint8_t* texel = out.pixels.data();
    for (int row = 0; row < side; ++row) {
        const Tap& u = across[std::size_t(row)];
        for (int column = 0; column < side; ++column, texel += 3) {
            const Tap& v = down[std::size_t(column)];
            const uint8_t* p00 =
                fit.pixels.data() + (std::size_t(v.first) * fit.width + u.first) * 3;
            const uint8_t* p01 =
                fit.pixels.data() + (std::size_t(v.first) * fit.width + u.second) * 3;
            const uint8_t* p10 =
                fit.pixels.data() + (std::size_t(v.second) * fit.width + u.first) * 3;
            const uint8_t* p11 =
                fit.pixels.data() + (std::size_t(v.second) * fit.width + u.second) * 3;
            for (int c = 0; c < 3; ++c) {
                const float top = p00[c] + (p01[c] - p00[c]) * u.weight;
                const float bottom = p10[c] + (p11[c] - p10[c]) * u.weight;
                texel[c] =
                    uint8_t(std::clamp(top + (bottom - top) * v.weight + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30))
        p *= 2;
    return p;
}

} // namespace

FloorView floorInView(int screenWidth, int screenHeight) {
    const double halfHeight = kStartDistance * std::tan(kStartFieldOfView * M_PI / 360.0);
    const double halfWidth = halfHeight * screenWidth / screenHeight;
    // Screen up is +x (the mesh's rows), screen left is +y (its columns).
    const double xTop = std::min(halfHeight, double(kLastDrawnRow - kMeshOrigin) / kRowsPerUnit);
    const double xBottom =
        std::max(-halfHeight, double(kFirstDrawnRow - kMeshOrigin) / kRowsPerUnit);
    const double yLeft =
        std::min(halfWidth, double(kLastDrawnColumn - kMeshOrigin) / kColumnsPerUnit);
    const double yRight =
        std::max(-halfWidth, double(kFirstDrawnColumn - kMeshOrigin) / kColumnsPerUnit);
    return {sOfX(xTop), sOfX(xBottom), tOfY(yLeft), tOfY(yRight),
            (yLeft - yRight) / (xTop - xBottom)};
}

int floorTextureSide(int screenWidth, int screenHeight, int maxSide) {
    return std::min(nextPowerOfTwo(std::max({screenWidth, screenHeight, 1})), maxSide);
}

int skyTextureSide(int screenWidth, int screenHeight, int maxSide) {
    return std::min(std::clamp(floorTextureSide(screenWidth, screenHeight, 1 << 30) / 2, 256, 512),
                    maxSide);
}

pictures::Picture floorTexture(const pictures::Picture& picture, int side, int screenWidth,
                               int screenHeight) {
    const FloorView view = floorInView(screenWidth, screenHeight);
    // As many picture rows as texels the seen part spans along s; columns in its proportions.
    const int rows = std::max(1, int(std::lround((view.sTop - view.sBottom) * side)));
    const int columns = std::max(1, int(std::lround(rows * view.shownAspect)));
    const pictures::Picture fit =
        pictures::flattenOnto(pictures::fitPicture(picture, columns, rows), kFloorBackground);
    const double xTop = xOfS(view.sTop), xBottom = xOfS(view.sBottom);
    const double yLeft = yOfT(view.tLeft), yRight = yOfT(view.tRight);
    std::vector<Tap> across, down;
    for (int i = 0; i < side; ++i) {
        const double texel = (i + 0.5) / side;
        across.push_back(tapAt((yLeft - yOfT(texel)) / (yLeft - yRight), fit.width));
        down.push_back(tapAt((xTop - xOfS(texel)) / (xTop - xBottom), fit.height));
    }
    return turned(fit, side, across, down);
}

pictures::Picture skyTexture(const pictures::Picture& picture, int side) {
    const pictures::Picture fit =
        pictures::flattenOnto(pictures::fitPicture(picture, side, side), kSkyBackground);
    std::vector<Tap> reversed;
    for (int i = 0; i < side; ++i)
        reversed.push_back({side - 1 - i, side - 1 - i, 0.0f});
    return turned(fit, side, reversed, reversed);
}
