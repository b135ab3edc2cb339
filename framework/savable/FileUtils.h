#pragma once

namespace Template {

// Kept as the namespace's placeholder for file helpers; file access is IFileInterface's job.
class FileUtils {};

}  // namespace Template
