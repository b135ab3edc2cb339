/*
 * The factories turn sizes into world-space fields, and the queries then work from those fields
 * alone. A box keeps its rotation, so its queries carry the point or ray into the box's frame and
 * turn the normal back. A capsule has its rotation baked into segmentA and segmentB when built, so
 * changing center or rotation afterwards would not move it. Raycast asks Contains first, and its
 * sphere and capsule cases share RaySphere.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>

namespace engine {
namespace {

// Projects p onto the line through a and b as a fraction t, then clamps t to the segment. With a
// at 0, b at 4 and p at 6 on one axis, t is 24 / 16 = 1.5, clamped to 1, which gives b.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float len2 = ab.sqrMagnitude();
  // A capsule with a zero half segment has both ends in one place; returning here avoids dividing
  // by zero.
  if (len2 <= 0.0f) return a;
  float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
  return a + ab * t;
}

// Entry distance of a ray into a sphere whose surface does not contain the origin inside.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
  // Solves t*t + 2*b*t + k = 0, which holds only for a unit d. From 5 units before the centre of a
  // sphere of radius 2, b = -5, k = 21 and disc = 4, so t = 5 - 2 = 3.
  Vector3 m = o - c;
  float b = Vector3::Dot(m, d);
  float k = m.sqrMagnitude() - r * r;
  if (k > 0.0f && b > 0.0f) return false;  // outside and pointing away
  float disc = b * b - k;
  if (disc < 0.0f) return false;
  // Rounding can put the entry slightly behind an origin that lies on the surface, so the distance
  // is held at zero or more.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

}  // namespace

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.rotation = rotation;
  s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  return s;
}

WorldShape WorldShape::Sphere(Vector3 center, Quaternion rotation, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.rotation = rotation;
  s.radius = std::fabs(radius);
  return s;
}

WorldShape WorldShape::Capsule(Vector3 center, Quaternion rotation, int axis, float halfSegment, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = center;
  s.rotation = rotation;
  s.capsuleAxis = axis;
  s.radius = std::fabs(radius);
  Vector3 local;
  // A negative half segment counts as zero, which leaves both cap centres at the capsule's centre
  // and makes it a sphere.
  local[axis] = std::max(0.0f, halfSegment);
  Vector3 offset = rotation * local;
  s.segmentA = center - offset;
  s.segmentB = center + offset;
  return s;
}

bool WorldShape::Contains(Vector3 p) const {
  switch (kind) {
    case ShapeKind::Sphere:
      return (p - center).sqrMagnitude() < radius * radius;
    case ShapeKind::Capsule:
      return (p - ClosestOnSegment(p, segmentA, segmentB)).sqrMagnitude() < radius * radius;
    case ShapeKind::Box: {
      Vector3 l = Quaternion::Inverse(rotation) * (p - center);
      return std::fabs(l.x) < halfExtents.x && std::fabs(l.y) < halfExtents.y && std::fabs(l.z) < halfExtents.z;
    }
  }
  return false;
}

bool WorldShape::Raycast(Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) const {
  // Besides giving the promised miss from inside, this meets RaySphere's precondition for the
  // sphere and for both caps. On every miss, distance and normal keep the caller's values.
  if (Contains(o)) return false;
  switch (kind) {
    case ShapeKind::Sphere: {
      float t;
      if (!RaySphere(o, d, center, radius, t) || t > maxDistance) return false;
      distance = t;
      Vector3 n = o + d * t - center;
      // A zero radius can leave no offset from the centre to normalize, so the normal then faces
      // back along the ray.
      normal = n.sqrMagnitude() > 0.0f ? n.normalized() : -d;
      return true;
    }
    case ShapeKind::Box: {
      // Slabs in the box's own frame; the last slab entered names the face.
      Quaternion inv = Quaternion::Inverse(rotation);
      Vector3 lo = inv * (o - center);
      Vector3 ld = inv * d;
      float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
      int axis = -1;
      float sign = 0.0f;
      for (int i = 0; i < 3; ++i) {
        float h = halfExtents[i];
        // A ray parallel to this slab cannot be divided by its direction: it either misses the box
        // outright or the slab sets no limit on it.
        if (std::fabs(ld[i]) < 1e-12f) {
          if (lo[i] < -h || lo[i] > h) return false;
          continue;
        }
        float inv_d = 1.0f / ld[i];
        // With h = 1, lo = -3 and ld = 1 the slab is entered at 2 and left at 4, through the -h
        // face. With lo = 3 and ld = -1 the raw values are 4 and 2, so they are swapped and the +h
        // face is named.
        float t1 = (-h - lo[i]) * inv_d;
        float t2 = (h - lo[i]) * inv_d;
        float faceSign = -1.0f;  // entering through the -h face when moving towards +
        if (t1 > t2) {
          std::swap(t1, t2);
          faceSign = 1.0f;
        }
        // The strict comparison lets the earlier axis name the face when a ray meets an edge and
        // enters two slabs at the same distance.
        if (t1 > tmin) {
          tmin = t1;
          axis = i;
          sign = faceSign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
      }
      // No axis is set when all three direction components are near zero. A negative tmin means
      // the entry lies behind the origin.
      if (axis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
      Vector3 ln;
      ln[axis] = sign;
      distance = tmin;
      normal = rotation * ln;
      return true;
    }
    case ShapeKind::Capsule: {
      // The capsule is the union of its side and its two cap spheres (the flat ends of the side
      // lie inside the caps), so its entry is the nearest entry into any of the three.
      Vector3 ba = segmentB - segmentA;
      Vector3 oa = o - segmentA;
      float baba = ba.sqrMagnitude();
      float best = Mathf::Infinity;
      Vector3 bestNormal;
      if (baba > 1e-12f) {
        float bard = Vector3::Dot(ba, d);
        float baoa = Vector3::Dot(ba, oa);
        // Quadratic for the infinite cylinder around the axis, multiplied through by baba so that
        // ba need not be normalized. As d is a unit vector, a approaches zero when the ray runs
        // parallel to the axis; the side is then skipped and the caps decide.
        float a = baba - bard * bard;
        float b = baba * Vector3::Dot(d, oa) - baoa * bard;
        float c = baba * oa.sqrMagnitude() - baoa * baoa - radius * radius * baba;
        float h = b * b - a * c;
        if (a > 1e-12f * baba && h >= 0.0f) {
          float t = (-b - std::sqrt(h)) / a;
          float y = baoa + t * bard;
          // y is the position along the axis times its length, so 0 to baba spans the segment.
          // Hits beyond either end belong to the caps.
          if (t >= 0.0f && y > 0.0f && y < baba) {
            best = t;
            Vector3 p = o + d * t;
            bestNormal = (p - (segmentA + ba * (y / baba))).normalized();
          }
        }
      }
      for (Vector3 cap : {segmentA, segmentB}) {
        float t;
        if (RaySphere(o, d, cap, radius, t) && t < best) {
          best = t;
          Vector3 n = o + d * t - cap;
          bestNormal = n.sqrMagnitude() > 0.0f ? n.normalized() : -d;
        }
      }
      if (best == Mathf::Infinity || best > maxDistance) return false;
      distance = best;
      normal = bestNormal;
      return true;
    }
  }
  return false;
}

bool WorldShape::OverlapsSphere(Vector3 c, float r) const {
  switch (kind) {
    case ShapeKind::Sphere: {
      float s = radius + r;
      return (c - center).sqrMagnitude() <= s * s;
    }
    case ShapeKind::Capsule: {
      float s = radius + r;
      return (c - ClosestOnSegment(c, segmentA, segmentB)).sqrMagnitude() <= s * s;
    }
    case ShapeKind::Box: {
      Vector3 l = Quaternion::Inverse(rotation) * (c - center);
      // Clamping gives the box point nearest to the sphere's centre. A centre inside the box is
      // its own nearest point, so the distance is zero and they overlap.
      Vector3 nearest{Mathf::Clamp(l.x, -halfExtents.x, halfExtents.x), Mathf::Clamp(l.y, -halfExtents.y, halfExtents.y),
                      Mathf::Clamp(l.z, -halfExtents.z, halfExtents.z)};
      return (l - nearest).sqrMagnitude() <= r * r;
    }
  }
  return false;
}

Bounds WorldShape::bounds() const {
  Bounds b;
  switch (kind) {
    case ShapeKind::Sphere:
      b.center = center;
      b.extents = {radius, radius, radius};
      break;
    case ShapeKind::Capsule: {
      // The box around the two cap centres, grown by the radius on each side, encloses both caps
      // and the side between them.
      Vector3 lo = Vector3::Min(segmentA, segmentB), hi = Vector3::Max(segmentA, segmentB);
      b.center = (lo + hi) * 0.5f;
      b.extents = (hi - lo) * 0.5f + Vector3{radius, radius, radius};
      break;
    }
    case ShapeKind::Box: {
      // Extent along each world axis: the box's half extents projected through |R|.
      Vector3 ax = rotation * Vector3::right(), ay = rotation * Vector3::up(), az = rotation * Vector3::forward();
      const Vector3& h = halfExtents;
      b.center = center;
      // For half extents of 1 turned 45 degrees about z, the x extent is about 0.707 + 0.707 + 0 =
      // 1.414.
      b.extents = {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                   std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                   std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
      break;
    }
  }
  return b;
}

}  // namespace engine
