#pragma once
// Draws screen DrawList2Ds on the CPU, so tests can check what the UI puts on screen and a
// developer can look at it (WritePng). Slow and simple: bilinear sampling, alpha blending.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace mftest {

class SoftRaster {
 public:
  SoftRaster(int width, int height, engine::Color clear);
  void Draw(const engine::DrawList2D& list);
  // The pixel at (x, y), origin bottom-left.
  engine::Color At(int x, int y) const;
  bool WritePng(const std::string& path) const;

 private:
  int _w, _h;
  std::vector<engine::Color> _px;
};

}  // namespace mftest
