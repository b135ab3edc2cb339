#pragma once
// Starting other programs, and ending this one cleanly on a signal.

#include <string>
#include <vector>

namespace engine {

// Starts argv[0] (searched on PATH) with exactly these arguments: no shell, so nothing in them
// is interpreted. Returns at once; the child runs in its own session and is reaped by a small
// detached thread, so it leaves no zombie. False, with the reason in `error`, if it could not
// be started (no such program, no resources).
bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

// Turns SIGINT, SIGTERM and SIGHUP into a request to quit: the engine's next frame asks to
// end, so the run ends as a closed window does and the preferences are written. A second such
// signal ends the process at once, as if none were caught. For programs, not tests.
void QuitOnSignals();
// A quit signal has arrived since QuitOnSignals.
bool QuitSignalled();

}  // namespace engine
