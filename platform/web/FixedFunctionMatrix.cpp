/*
 * Builds the column-major float matrices the GL layer keeps: each constructor lists its elements
 * column by column, and multiply composes them with the current matrix on the left.
 */
#include "FixedFunctionMatrix.h"

#include <cmath>

namespace gles1 {

Matrix identityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            product[c * 4 + r] = sum;
        }
    return product;
}

Matrix rotation(float angle, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // A zero or NaN axis length fails this test and gives the identity, so the division never
    // divides by zero.
    if (!(length > 0.0f)) return identityMatrix();
    x /= length;
    y /= length;
    z /= length;
    // Degrees to radians in double, then rounded to float; 90 degrees gives c near 0 and s near 1.
    const float radians = static_cast<float>(double{angle} * (3.14159265358979323846 / 180.0));
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    // Row by row as GL ES writes it, stored by columns.
    return {x * x * t + c,
            y * x * t + z * s,
            x * z * t - y * s,
            0,
            x * y * t - z * s,
            y * y * t + c,
            y * z * t + x * s,
            0,
            x * z * t + y * s,
            y * z * t - x * s,
            z * z * t + c,
            0,
            0,
            0,
            0,
            1};
}

Matrix translation(float x, float y, float z) {
    // The translation is the fourth column, elements 12 to 14.
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

Matrix scaling(float x, float y, float z) {
    return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

} // namespace gles1
