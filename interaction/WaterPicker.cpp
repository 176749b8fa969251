// Unprojects the window point to a ray, meets the water plane, and turns the point on the
// plane into mesh indices by inverting the mesh's fixed x and y placement.
#include "WaterPicker.h"

#include "SurfaceGeometry.h"

#include <cmath>

namespace {

namespace geometry = surface_geometry;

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

    // The mesh's placement inverted: the vertex indices of the point, then its height cell.
    const double row = worldX * geometry::kRowsPerUnit + geometry::kMeshOrigin;
    const double column = worldY * geometry::kColumnsPerUnit + geometry::kMeshOrigin;
    if (!(row >= geometry::kFirstDrawnRow && row <= geometry::kLastDrawnRow &&
          column >= geometry::kFirstDrawnColumn && column <= geometry::kLastDrawnColumn))
        return std::nullopt;
    return WaterCell{int(std::lround(row)) + geometry::kVertexToCell,
                     int(std::lround(column)) + geometry::kVertexToCell};
}
