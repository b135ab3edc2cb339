#pragma once

namespace Template {

// Empty on purpose: file access is IFileInterface's job; the class only keeps its name in the framework.
class FileUtils {};

}  // namespace Template
