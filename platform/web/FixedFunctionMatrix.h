// The fixed-function matrices of OpenGL ES 1.x, column-major as GL reads and returns them, in
// float with GL's own formulas: the web page's GL layer keeps them itself, since WebGL has none.
#pragma once

#include <array>

namespace gles1 {

using Matrix = std::array<float, 16>; // column-major: element (row r, column c) at [c * 4 + r]

Matrix identityMatrix();
// a * b: what glMultMatrixf(b) makes of the current matrix a.
Matrix multiply(const Matrix& a, const Matrix& b);
// glRotatef's matrix: angle in degrees about the axis (x, y, z), which need not be of unit
// length; the identity for a zero axis.
Matrix rotation(float angle, float x, float y, float z);
Matrix translation(float x, float y, float z);
Matrix scaling(float x, float y, float z);

} // namespace gles1
