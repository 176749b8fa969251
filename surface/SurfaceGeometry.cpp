#include "SurfaceGeometry.h"

namespace surface_geometry {

float setWaveCoordinate(int cell) {
    // setWave takes cell = trunc((c - 0.5) * 50) + 26 (dmFlotteSimulation.cpp): aim at the
    // middle of the cell's span of coordinates (the span of 26 reaches both sides of 0.5).
    const int offset = cell - 26;
    const double middle = offset > 0 ? offset + 0.5 : offset < 0 ? offset - 0.5 : 0;
    return float(0.5 + middle / 50);
}

} // namespace surface_geometry
