#pragma once
// An axis-aligned box given by its centre and half-size, for culling, arena limits and quick
// overlap tests. Faces count as inside.

#include <iosfwd>

#include "platform/math/vector3.h"

namespace platform {

struct Bounds {
  Vector3 center;
  // Half the size on each axis.
  Vector3 extents;

  // Aggregate initialisation takes extents; these say which one is meant.
  static constexpr Bounds FromCenterSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
  }

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  // Grows the box just enough to hold point (or other); never shrinks it.
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);

  constexpr bool operator==(const Bounds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b);

}  // namespace platform
