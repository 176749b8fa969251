// Drawing the surface: two passes of triangle strips over the same positions, an opaque one
// with texture name 2 and a blended one with texture name 1.
#include "SurfaceGeometry.h"
#include "dmFlotte.h"

#include <GLES/gl.h>

namespace {

// Vertices of a strip: every second vertex of the 50 x 50 mesh is drawn, rows 0..48 and
// columns 2..48, in strips that start at rows 0, 2, .. 46.
constexpr int kStripLength = 48;
constexpr int kStripRoom = 100;

// Entry j of the strip that starts at row r: element (r + 2, 2 * (j / 2) + 2) for even j and
// (r, 2 * (j / 2) + 2) for odd j.
constexpr int stripRow(int r, int j) {
    return (j % 2 == 0) ? r + 2 : r;
}
constexpr int stripColumn(int j) {
    return 2 * (j / 2) + 2;
}
constexpr int kLastStripStart = kStripLength - 2;

// The part of the mesh the strips cover is what the geometry says is shown.
static_assert(stripRow(0, 1) == surface_geometry::kFirstDrawnRow);
static_assert(stripRow(kLastStripStart, 0) == surface_geometry::kLastDrawnRow);
static_assert(stripColumn(0) == surface_geometry::kFirstDrawnColumn);
static_assert(stripColumn(kStripLength - 1) == surface_geometry::kLastDrawnColumn);

using PositionGrid = dmVec3[dmFlotte::kMeshRoom][dmFlotte::kMeshRoom];
using TexCoordGrid = dmTexCoord[dmFlotte::kMeshRoom][dmFlotte::kMeshRoom];

// One pass. The grid elements of a strip are two rows and two columns apart, so each strip is
// gathered into contiguous arrays and drawn with one call.
void drawPass(const PositionGrid& positions, const TexCoordGrid& texCoords, dmVec3* vertices,
              dmTexCoord* coords) {
    for (int r = 0; r <= kLastStripStart; r += 2) {
        for (int j = 0; j < kStripLength; ++j) {
            const int row = stripRow(r, j);
            const int col = stripColumn(j);
            vertices[j] = positions[row][col];
            coords[j] = texCoords[row][col];
        }
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glVertexPointer(3, GL_FLOAT, 0, vertices);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, kStripLength);
    }
}

} // namespace

void dmFlotte::display() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (texturing != 0) {
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 2);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }

    dmVec3 stripVertices[kStripRoom] = {};
    dmTexCoord stripTexCoords[kStripRoom] = {};

    drawPass(vertexPos, shiftedTexCoord, stripVertices, stripTexCoords);

    // The second pass draws the very same positions: equal depth must pass.
    glDepthFunc(GL_LEQUAL);
    if (texturing != 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

    drawPass(vertexPos, normalTexCoord, stripVertices, stripTexCoords);

    glDepthFunc(GL_LESS);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
