/*
 * Holds one process-wide pixel size and DPI for code such as the camera's rectangle and aspect.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int g_width = 540;
int g_height = 960;
float g_dpi = 0.0f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
  // Zero or negative sizes become 1.
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}
float Screen::dpi() { return g_dpi; }
void Screen::SetDpi(float dpi) { g_dpi = dpi; }

}  // namespace engine
