#include "engine/platform/Application.h"

namespace engine {
namespace {
int g_targetFrameRate = -1;
}  // namespace

int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate = fps > 0 ? fps : -1; }

}  // namespace engine
