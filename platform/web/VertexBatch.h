// Client-array draws gathered until the GL state changes, so that a run of draws with the same
// state costs one buffer upload and one draw over WebGL instead of one of each per call. The
// vertices are copied out at the draw's call, as GL ES reads client arrays then; strips and
// triangle lists that follow each other are joined into one draw that rasterises the same
// triangles in the same order.
#pragma once

#include <cstddef>
#include <vector>

namespace gles1 {

// One client array as glVertexPointer or glTexCoordPointer gave it (float components only).
struct ClientArray {
    bool enabled = false;
    int size = 4;
    int stride = 0; // bytes; 0 means tightly packed
    const void* pointer = nullptr;
};

// What the interleaved vertices hold: position components, then texture coordinate
// components (0 when that array is off).
struct VertexLayout {
    int positionSize = 0;
    int coordinateSize = 0;
    int floatsPerVertex() const { return positionSize + coordinateSize; }
    bool operator==(const VertexLayout&) const = default;
};

struct BatchedDraw {
    unsigned mode = 0;
    int first = 0; // vertex index in the batch
    int count = 0;
};

class VertexBatch {
  public:
    // What glDrawArrays(mode, first, count) over these arrays needs, or false when this batch
    // holds vertices of another layout (flush it, then add again). A draw that makes nothing
    // (no position array, too few vertices) is taken and adds nothing.
    bool add(unsigned mode, int first, int count, const ClientArray& positions,
             const ClientArray& coordinates);

    bool empty() const { return draws_.empty(); }
    const VertexLayout& layout() const { return layout_; }
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<BatchedDraw>& draws() const { return draws_; }
    void clear();

  private:
    void copyVertex(const ClientArray& positions, const ClientArray& coordinates, int index);
    void repeatVertex(int index); // a copy of the batch's vertex `index` at its end
    int vertexCount() const;

    VertexLayout layout_;
    std::vector<float> vertices_;
    std::vector<BatchedDraw> draws_;
};

} // namespace gles1
