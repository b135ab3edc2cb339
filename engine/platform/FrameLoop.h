#pragma once
// Who drives the frames. On the desktop the program's own loop calls the frame function until it
// says stop. In the page (emscripten) the browser does, once an animation frame: RunFrameLoop
// hands the frame function over and never returns, so main's locals stay where they are (the
// stack is not unwound) and the finish function ends the run instead of main's return.

#include <functional>
#include <string_view>

namespace engine {

// Runs `frame` until it returns false, then `finish`, whose result is the program's exit code:
// returned here on the desktop, handed to the page (Module.onGameEnd) in the browser.
int RunFrameLoop(std::function<bool()> frame, std::function<int()> finish);

// Whether there is a screen to open a window on: a display on the desktop, always in the page.
bool HasScreen();

// Tells the page a moment of the run ("first-frame"); nothing on the desktop.
void TellPage(std::string_view event);

// The page: copies the virtual file system's persistent folder to the browser's storage soon
// (writes in one frame are copied once). Nothing on the desktop, where files are on disk.
void PersistFiles();

}  // namespace engine
