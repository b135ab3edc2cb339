#pragma once
// A clip of float curves, each bound to a property of an object found by its path below the
// animated object ("" is the object itself, "Panel/Fill" a descendant): its local scale (all
// three axes, or one), one axis of its local position, or a named float of a component that
// offers it (IAnimatedFloats: the UI's graphics and canvas groups offer "alpha"; the first
// component of the object, in their order, that offers the name is bound).

#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

enum class CurveProperty : uint8_t {
  LocalScale, LocalScaleX, LocalScaleY, LocalScaleZ,
  LocalPositionX, LocalPositionY, LocalPositionZ,
  Float,
};

// Past the clip's end: stop there, start again, or play back and forth.
enum class CurveWrap : uint8_t { Once, Loop, PingPong };

struct CurveBinding {
  std::string path;
  CurveProperty property = CurveProperty::Float;
  std::string name;  // the float's name, for CurveProperty::Float
  AnimationCurve curve;
};

struct CurveClip {
  std::string name;
  CurveWrap wrap = CurveWrap::Once;
  std::vector<CurveBinding> bindings;

  // The longest curve's last key.
  float length() const {
    float l = 0.0f;
    for (const CurveBinding& b : bindings) l = b.curve.length() > l ? b.curve.length() : l;
    return l;
  }
  CurveClip& Bind(std::string path, CurveProperty property, AnimationCurve curve) {
    bindings.push_back({std::move(path), property, {}, std::move(curve)});
    return *this;
  }
  CurveClip& BindFloat(std::string path, std::string floatName, AnimationCurve curve) {
    bindings.push_back({std::move(path), CurveProperty::Float, std::move(floatName), std::move(curve)});
    return *this;
  }
};

}  // namespace engine
