#pragma once
// The stateless entry of every geometry operation. Each operation runs on the
// caller's thread, never changes its inputs and returns a new shape.
//
// Conventions: a failed operation returns an absent result (null, false or 0)
// and, when `error` is given, stores a KernelError there (domain
// "com.velkor.morvo.kernel", a code and a sentence for the user). Without an
// error slot it fails the same way and makes no error. Queries and measures
// of one shape never make errors and write no out-parameter when they fail.
// A null shape argument is read as an empty shape.

#include <cstdint>
#include <string_view>

#include "kernel/MKShape.h"
#include "kernel/MKTypes.h"

namespace morvo {

class MKKernel {
 public:
  MKKernel() = delete;

  // ---- extrusion

  // Sweeps the region bounded by `loops` along the plane normal by `height`
  // (signed); `symmetric` centres the solid on the plane. Faces are named
  // tag|s|L<i>S<j>, tag|start, tag|end (~n for several pieces) and tag|?N.
  static MKShapeRef extrudeLoops(const MKLoops& loops, const MKPlane& plane, double height,
                                 bool symmetric, std::string_view tag,
                                 KernelError* error = nullptr);
  // The same along a direction of any length; |height| is the length of the
  // sweep along it.
  static MKShapeRef extrudeLoops(const MKLoops& loops, const MKPlane& plane, double height,
                                 double alongX, double alongY, double alongZ,
                                 std::string_view tag, KernelError* error = nullptr);

  // ---- measures (never errors: false or 0 on any failure)

  static bool isValid(const MKShapeRef& shape);
  static double volumeOf(const MKShapeRef& shape);
  static double surfaceAreaOf(const MKShapeRef& shape);
  // Writes each given out-parameter; false (nothing written) for no volume.
  static bool centreOfMassOf(const MKShapeRef& shape, double* x, double* y, double* z);
  // moments: 3 doubles; axes: 9 doubles (three unit vectors). Either may be null.
  static bool principalInertiaOf(const MKShapeRef& shape, double* moments, double* axes);
  // min and max: 3 doubles each, both required.
  static bool boundingBoxOf(const MKShapeRef& shape, double* min, double* max);
  static bool tightBoundingBoxOf(const MKShapeRef& shape, double* min, double* max);

  // ---- display meshes

  // Meshes a copy of the shape; the shape itself is left as it was.
  static MKTessellationRef tessellate(const MKShapeRef& shape, double deflection, double angle,
                                      KernelError* error = nullptr);
  // Angle 0.2 radians.
  static MKTessellationRef tessellate(const MKShapeRef& shape, double deflection,
                                      KernelError* error = nullptr);
};

}  // namespace morvo
