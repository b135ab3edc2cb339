#pragma once

#include <string>

namespace Template {

// Where a savable store keeps its file. The game chooses the path; nothing here does.
struct SavableContext {
  std::string SourceFilePath;
};

}  // namespace Template
