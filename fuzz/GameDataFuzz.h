#pragma once
// The game-data fuzz target's choice of file (GameDataFuzz.cpp). The fuzzer takes it from the
// environment (MF_FUZZ_DATA_FILE); the tests set it for each data file in turn.

#include <filesystem>
#include <string>
#include <vector>

namespace mffuzz {

// The file under the data folder that each input replaces: "levels/level1.json". Unless it is
// scenes.json, the scratch build list then holds the first scene and one level: that file's, or
// the first level for the files every level shares.
void SetDataFile(const std::string& relativePath);
// The scratch data folder the target reads (its copy of the data, with the chosen file
// replaced by the last input).
const std::filesystem::path& DataFolderInUse();
// Every data file of the repository's data folder (sorted), relative to it: the files the
// target can stand in for, and their seeds.
std::vector<std::string> DataFiles(const std::filesystem::path& dataFolder);

}  // namespace mffuzz
