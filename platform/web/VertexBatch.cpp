/*
 * Gathers consecutive array draws into one buffer of interleaved floats, each vertex's position
 * followed by its texture coordinates, copied from the program's client arrays. A triangle list
 * joins the previous draw by growing its count, and a triangle strip joins by bridging with
 * triangles of no area. add returns false without changing anything for a draw whose layout
 * differs from the batch's. clear empties the batch, and the next add takes on its draw's layout.
 */
#include "VertexBatch.h"

#include <GLES/gl.h>

#include <cstring>

namespace gles1 {

namespace {

// The vertices a draw of `count` in this mode turns into primitives; the rest make nothing.
int usedVertices(unsigned mode, int count) {
    // For example, 8 vertices in GL_TRIANGLES use 6, and a strip of 2 uses none.
    switch (mode) {
    case GL_TRIANGLES:
        return count - count % 3;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
        return count >= 3 ? count : 0;
    case GL_LINES:
        return count - count % 2;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        return count >= 2 ? count : 0;
    default: // GL_POINTS
        return count;
    }
}

// A stride of 0 means packed elements of `size` floats each.
const float* element(const ClientArray& array, int index) {
    const std::size_t stride =
        array.stride != 0 ? std::size_t(array.stride) : std::size_t(array.size) * sizeof(float);
    return reinterpret_cast<const float*>(static_cast<const unsigned char*>(array.pointer) +
                                          std::size_t(index) * stride);
}

} // namespace

bool VertexBatch::add(unsigned mode, int first, int count, const ClientArray& positions,
                      const ClientArray& coordinates) {
    // A draw that makes nothing is taken as added, so it never forces the batch to be split.
    const int used = first < 0 ? 0 : usedVertices(mode, count);
    if (!positions.enabled || positions.pointer == nullptr || used <= 0) return true;
    // Coordinates count only when enabled, so draws with and without them never share a batch.
    const VertexLayout layout{positions.size, coordinates.enabled ? coordinates.size : 0};
    if (!draws_.empty() && !(layout == layout_)) return false;
    layout_ = layout;

    BatchedDraw* last = draws_.empty() ? nullptr : &draws_.back();
    if (last != nullptr && last->mode == mode && mode == GL_TRIANGLES) {
        last->count += used;
    } else if (last != nullptr && last->mode == mode && mode == GL_TRIANGLE_STRIP) {
        // Two repeated vertices (three after an odd strip, so that the next strip's
        // triangles keep their facing) make only triangles of no area between the strips.
        const int end = last->first + last->count - 1;
        // For example, a strip at 0 with 4 vertices ends at 3: 3 is repeated once, then the new
        // strip's first vertex. That is copied again by the loop below.
        repeatVertex(end);
        if (last->count % 2 != 0) repeatVertex(end);
        copyVertex(positions, coordinates, first);
        // Set before the loop copies the new vertices, so it already counts them.
        last->count = vertexCount() - last->first + used;
    } else {
        // Each new draw starts where the buffer ends now.
        draws_.push_back({mode, vertexCount(), used});
    }
    for (int i = 0; i < used; ++i)
        copyVertex(positions, coordinates, first + i);
    return true;
}

void VertexBatch::copyVertex(const ClientArray& positions, const ClientArray& coordinates,
                             int index) {
    const std::size_t at = vertices_.size();
    vertices_.resize(at + std::size_t(layout_.floatsPerVertex()));
    std::memcpy(&vertices_[at], element(positions, index),
                std::size_t(layout_.positionSize) * sizeof(float));
    if (layout_.coordinateSize != 0)
        std::memcpy(&vertices_[at + std::size_t(layout_.positionSize)], element(coordinates, index),
                    std::size_t(layout_.coordinateSize) * sizeof(float));
}

// The source is found by offset after the resize, since a pointer taken before it could be
// invalidated by reallocation.
void VertexBatch::repeatVertex(int index) {
    const std::size_t floats = std::size_t(layout_.floatsPerVertex());
    const std::size_t from = std::size_t(index) * floats;
    vertices_.resize(vertices_.size() + floats);
    std::memcpy(&vertices_[vertices_.size() - floats], &vertices_[from], floats * sizeof(float));
}

// Before any layout, floatsPerVertex is 0, and this gives 0 instead of dividing by zero.
int VertexBatch::vertexCount() const {
    return layout_.floatsPerVertex() == 0
               ? 0
               : static_cast<int>(vertices_.size()) / layout_.floatsPerVertex();
}

// layout_ stays, and the next add with no draws replaces it.
void VertexBatch::clear() {
    vertices_.clear();
    draws_.clear();
}

} // namespace gles1
