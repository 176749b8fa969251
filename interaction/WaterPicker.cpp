// Unprojects the window point to a ray, meets the water plane, and turns the point on the
// plane into mesh indices by inverting the mesh's fixed x and y placement.
#include "WaterPicker.h"

#include <cmath>

namespace {

// The mesh places vertex (i, j) at x = (i - 23) / 6.5, y = (j - 23) / 7.5, and takes its
// height from height cell (i + 1, j + 1). Its drawing covers rows 0..48 and columns 2..48.
constexpr double kBaseIndex = 23;
constexpr double kRowsPerUnit = 6.5;
constexpr double kColumnsPerUnit = 7.5;
constexpr double kFirstDrawnRow = 0, kLastDrawnRow = 48;
constexpr double kFirstDrawnColumn = 2, kLastDrawnColumn = 48;

// Column-major 4 × 4 matrices in double precision.
struct Matrix {
    double m[16];
};

Matrix product(const float* a, const float* b) {
    Matrix r{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a[k * 4 + row]) * double(b[column * 4 + k]);
            r.m[column * 4 + row] = sum;
        }
    return r;
}

// Gauss-Jordan elimination with partial pivoting; false when the matrix is singular.
bool inverted(const Matrix& in, Matrix& out) {
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            a[row][column] = in.m[column * 4 + row];
            a[row][column + 4] = row == column ? 1 : 0;
        }
    for (int pivot = 0; pivot < 4; ++pivot) {
        int best = pivot;
        for (int row = pivot + 1; row < 4; ++row)
            if (std::fabs(a[row][pivot]) > std::fabs(a[best][pivot])) best = row;
        if (!(std::fabs(a[best][pivot]) > 1e-12)) return false;
        if (best != pivot)
            for (int k = 0; k < 8; ++k)
                std::swap(a[pivot][k], a[best][k]);
        const double scale = a[pivot][pivot];
        for (int k = 0; k < 8; ++k)
            a[pivot][k] /= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == pivot) continue;
            const double factor = a[row][pivot];
            for (int k = 0; k < 8; ++k)
                a[row][k] -= factor * a[pivot][k];
        }
    }
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.m[column * 4 + row] = a[row][column + 4];
    return true;
}

struct Point {
    double x, y, z;
};

// The world point at normalised device coordinates (nx, ny, nz); false at infinity.
bool unproject(const Matrix& inverse, double nx, double ny, double nz, Point& p) {
    double v[4];
    for (int row = 0; row < 4; ++row)
        v[row] = inverse.m[row] * nx + inverse.m[4 + row] * ny + inverse.m[8 + row] * nz +
                 inverse.m[12 + row];
    if (!(std::fabs(v[3]) > 1e-12)) return false;
    p = {v[0] / v[3], v[1] / v[3], v[2] / v[3]};
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

std::optional<WaterCell> waterCellUnder(const FrameProjection& frame, float x, float y) {
    const int* viewport = frame.viewport;
    if (viewport[2] <= 0 || viewport[3] <= 0 || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // Window points run down from the top; GL's window coordinates run up from the bottom.
    const double windowX = x;
    const double windowY = double(viewport[3]) - y;
    const double nx = 2 * (windowX - viewport[0]) / viewport[2] - 1;
    const double ny = 2 * (windowY - viewport[1]) / viewport[3] - 1;

    Matrix inverse;
    if (!inverted(product(frame.projection, frame.modelview), inverse)) return std::nullopt;
    Point nearPoint, farPoint;
    if (!unproject(inverse, nx, ny, -1, nearPoint) || !unproject(inverse, nx, ny, 1, farPoint))
        return std::nullopt;
    const double dz = farPoint.z - nearPoint.z;
    if (!(std::fabs(dz) > 1e-12)) return std::nullopt; // looking along the water
    const double t = -nearPoint.z / dz;
    if (t < 0 || t > 1) return std::nullopt; // the water is behind the eye or past the far plane
    const double worldX = nearPoint.x + t * (farPoint.x - nearPoint.x);
    const double worldY = nearPoint.y + t * (farPoint.y - nearPoint.y);

    const double row = worldX * kRowsPerUnit + kBaseIndex;
    const double column = worldY * kColumnsPerUnit + kBaseIndex;
    if (!(row >= kFirstDrawnRow && row <= kLastDrawnRow && column >= kFirstDrawnColumn &&
          column <= kLastDrawnColumn))
        return std::nullopt;
    return WaterCell{int(std::lround(row)) + 1, int(std::lround(column)) + 1};
}

float setWaveCoordinate(int index) {
    // setWave takes index = trunc((c - 0.5) * 50) + 26: aim at the middle of the index's span
    // (the span of 26 reaches both sides of 0.5).
    const int offset = index - 26;
    const double middle = offset > 0 ? offset + 0.5 : offset < 0 ? offset - 0.5 : 0;
    return float(0.5 + middle / 50);
}
