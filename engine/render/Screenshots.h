#pragma once
// Screenshots of the moments that matter. With a folder in EngineOptions::screenshotDir,
// Capture("name") writes <folder>/name.png from the frame drawn at the end of the current
// frame's render (through the offscreen renderer when headless); without one it does nothing.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct Bitmap;

class Screenshots {
 public:
  // True when the request was taken. A name is a plain file name without the extension: one
  // with a path separator or a leading dot is refused (logged), so a capture never lands
  // outside the folder.
  static bool Capture(std::string_view name);
  // Whether captures are written at all: a folder was given.
  static bool enabled();
  static std::filesystem::path directory();

  // Writes the image (rows bottom-up, RGBA) as an RGB PNG whose first row is the top of the
  // screen; the file is replaced atomically. False, with the reason, on failure.
  static bool WritePng(const std::filesystem::path& path, const Bitmap& image, std::string* error = nullptr);
};

}  // namespace engine
