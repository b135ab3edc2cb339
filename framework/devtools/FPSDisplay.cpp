/*
 * Smooths the real frame step in Update and draws it as text in LateUpdate, both only while debug
 * is set.
 */
#include "framework/devtools/FPSDisplay.h"

#include <cstdio>

#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/ImmediateGUI.h"

namespace Template {

std::string FPSDisplay::Readout() const {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                1.0 / static_cast<double>(deltaTime));
  return text;
}

void FPSDisplay::Update() {
  if (!debug) return;
  // Steps of 0.020 s starting from 0 give 0.002, then 0.0038. Unscaled time keeps the readout
  // independent of the game's time scale.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::LateUpdate() {
  if (!debug) return;
  int w = engine::Screen::width();
  // Multiplying first matters in integer arithmetic: 1080 * 2 / 100 gives 21.
  int h = engine::Screen::height();
  // A fiftieth of the screen's height, in whole pixels, for the row and the font alike.
  int row = h * 2 / 100;
  engine::ui::ImmediateGUI::Label(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(row)), Readout(),
                                  static_cast<float>(row), engine::ui::TextAnchor::UpperLeft,
                                  engine::Color(0, 0, 0.5f, 1));
}

}  // namespace Template
