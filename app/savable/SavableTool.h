#pragma once
// The savable command line: look into or repair a save file of the savable store, through the
// store itself (a set goes through the same code, worker included, as the game's).

#include <iosfwd>

namespace app::savable {

inline constexpr int kExitOk = 0;
// A usage error, no such file or entry, a value that does not parse, or a write that failed.
inline constexpr int kExitFailed = 1;
// The file does not load (or cannot be read); it is left untouched.
inline constexpr int kExitDoesNotLoad = 2;

int RunSavableTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace app::savable
