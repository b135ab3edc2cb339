#pragma once
// Starting other programs.

#include <string>
#include <vector>

namespace engine {

// Starts argv[0] (searched on PATH) with exactly these arguments: no shell, so nothing in them
// is interpreted. Returns at once; the child runs in its own session and is reaped by a small
// detached thread, so it leaves no zombie. False, with the reason in `error`, if it could not
// be started (no such program, no resources).
bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace engine
