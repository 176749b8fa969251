// Where the water lies and which cell is which: the mesh's fixed placement in the plane of still
// water, the part of the mesh the drawing covers, and the coordinate setWave takes for a cell.
// The mesh and the drawing are built on these; whatever maps between the screen and the height
// cells (picking the cell under a click) uses the same names.
#pragma once

#include "dmFlotte.h"

namespace surface_geometry {

// Mesh vertex (i, j) lies at x = (i - kMeshOrigin) / kRowsPerUnit, y = (j - kMeshOrigin) /
// kColumnsPerUnit, z = 0 for still water. The origin is not the middle index 24.5, and the two
// axes are scaled differently.
inline constexpr int kMeshOrigin = 23;
inline constexpr float kRowsPerUnit = 6.5f;
inline constexpr float kColumnsPerUnit = 7.5f;

// Vertex (i, j) shows the height of cell (i + kVertexToCell, j + kVertexToCell).
inline constexpr int kVertexToCell = 1;

// The drawing's strips take every second vertex of rows 0..48 and columns 2..48: the water
// shown on the screen ends there.
inline constexpr int kFirstDrawnRow = 0;
inline constexpr int kLastDrawnRow = 48;
inline constexpr int kFirstDrawnColumn = 2;
inline constexpr int kLastDrawnColumn = 48;

// The height field's interior rows and columns; the one-cell border around them never moves.
inline constexpr int kFirstCell = 1;
inline constexpr int kLastCell = dmFlotte::kGrid - 2; // 50

// The coordinate that setWave maps to the row or column `cell` (kFirstCell..kLastCell): the
// inverse of setWave's own mapping.
float setWaveCoordinate(int cell);

} // namespace surface_geometry
