#include "framework/utils/InputNormalized.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace Template::InputNormalized {

engine::Vector2 GetMousePos() {
  // The screen is never smaller than one pixel each way.
  engine::Vector2 p = engine::Input::pointerPosition();
  return {p.x / static_cast<float>(engine::Screen::width()), p.y / static_cast<float>(engine::Screen::height())};
}

}  // namespace Template::InputNormalized
