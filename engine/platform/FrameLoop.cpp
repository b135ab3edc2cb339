#include "engine/platform/FrameLoop.h"

#include <cstdlib>
#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/Preferences.h"
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};
Loop g_loop;

void OneFrame() {
  if (g_loop.frame()) return;
  emscripten_cancel_main_loop();
  int code = g_loop.finish();
  EM_ASM({ if (Module["onGameEnd"]) Module["onGameEnd"]($0); }, code);
}

// A page that is hidden may never come back (a phone closes the tab later): the preferences
// are written now rather than after the writer's interval.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) Preferences::Save();
  return EM_FALSE;
}

const char* OnUnload(int, const void*, void*) {
  Preferences::Save();
  return nullptr;
}

}  // namespace

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  g_loop = {std::move(frame), std::move(finish)};
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
  emscripten_set_beforeunload_callback(nullptr, &OnUnload);
  // 0: the browser's animation frames; true: main does not go on past here.
  emscripten_set_main_loop(&OneFrame, 0, true);
  return 0;
}

bool HasScreen() { return true; }

void TellPage(std::string_view event) {
  std::string name(event);
  EM_ASM({ if (Module["onGameEvent"]) Module["onGameEvent"](UTF8ToString($0)); }, name.c_str());
}

void PersistFiles() {
  EM_ASM({ if (Module["persistFiles"]) Module["persistFiles"](); });
}

#else

int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

bool HasScreen() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void TellPage(std::string_view) {}

void PersistFiles() {}

#endif

}  // namespace engine
