#pragma once
// A data asset holding one colour gradient, for whatever wants its colours from data. It has no
// behaviour; the gradient starts empty (which reads as opaque white).

#include "engine/render/Gradient.h"

namespace Template {

class GradientObject {
 public:
  engine::Gradient gradient;
};

}  // namespace Template
