#pragma once
// Screenshots of the moments that matter. With a folder in EngineOptions::screenshotDir,
// Capture("name") writes <folder>/name.png from the frame drawn at the end of the current
// frame's render (through the offscreen renderer when headless); without one it does nothing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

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
  // The PNG bytes of the image as WritePng writes them; empty when it cannot be encoded.
  static std::string EncodePng(const Bitmap& image);
};

// A recording of play: a numbered PNG (000000.png, 000001.png, ...) each time the run's clock
// (unscaled time: what a watcher sees, pauses included) passes a multiple of 1/fps, so T seconds
// give FramesFor(T, fps) frames and the files play back at fps in real time. A frame that
// passes several moments at once (a slow frame in a window) is written under each of their
// numbers, and a moment whose frame could not be read takes the next frame's picture, so the
// numbers never have a gap. Every frame has the first frame's size: one drawn at another size
// (a window resized) is scaled to it. Headless on demand, only the kept frames are drawn.
class FrameRecorder final : public Subsystem {
 public:
  // Numbered frames already in `dir` (an earlier recording) are removed first, so the folder
  // holds one recording; nothing else in it is touched.
  FrameRecorder(std::filesystem::path dir, double fps);
  ~FrameRecorder() override;

  // Frames kept by a run of `seconds` at `fps`.
  static int64_t FramesFor(double seconds, double fps);
  static std::string FrameName(int64_t number);

  int64_t framesWritten() const { return _written; }
  int64_t failures() const { return _failures; }
  const std::filesystem::path& directory() const { return _dir; }

  void OnBeforeUpdate() override;

 private:
  void Keep(const Bitmap& image, int64_t upTo);

  std::filesystem::path _dir;
  double _fps;
  int64_t _asked = 0;    // frames asked of the render step so far
  int64_t _written = 0;  // frames on disk: numbers 0 .. _written - 1
  int64_t _failures = 0;
  int _width = 0, _height = 0;
};

}  // namespace engine
