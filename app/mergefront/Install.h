#pragma once
// What an installed program needs of itself: its version, where its data lies relative to its
// own executable, and its icon, drawn by the same painter as the game's icons.

#include <filesystem>
#include <string>

namespace app {

// The version CMake's project gives ("0.1.0").
const char* Version();

// The folder of the running executable; empty where it cannot be told.
std::filesystem::path ExecutableDir();

// The data folder when none is given: the installed one beside the executable
// (<exe>/<MF_DATA_FROM_BIN>, PREFIX/share/mergefront for PREFIX/bin/mergefront) when it holds
// the game's data, else "data" in the working folder (a run from the source tree).
std::filesystem::path DefaultDataDir(const std::filesystem::path& exeDir);
// Where the installed data lies for an executable in `exeDir`, whether it is there or not.
std::filesystem::path InstalledDataDir(const std::filesystem::path& exeDir);

// Paints the program's icon, `size` pixels square with a transparent surround, and writes it
// as an RGBA PNG. False, with the reason, on failure.
bool WriteIcon(const std::filesystem::path& file, int size, std::string* error);

}  // namespace app
