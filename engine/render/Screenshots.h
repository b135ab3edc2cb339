#pragma once
// Screenshots of the moments that matter. With a folder in EngineOptions::screenshotDir,
// Capture("name") writes <folder>/name.png from the frame drawn at the end of the current
// frame's render (through the offscreen renderer when headless); without one it does nothing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Draw2D.h"

namespace engine {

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
// numbers, and a moment whose frame could not be read or written takes the next frame's
// picture, so the numbers never have a gap. Every frame has the first frame's size: one drawn
// at another size (a window resized) is scaled to it. Headless on demand, only the kept frames
// are drawn. Frames are encoded and written by a thread of the recorder's own, a few frames
// behind the game; the game waits for it only when it falls further behind.
class FrameRecorder final : public Subsystem {
 public:
  // Numbered frames already in `dir` (an earlier recording) are removed first, so the folder
  // holds one recording; nothing else in it is touched.
  FrameRecorder(std::filesystem::path dir, double fps);
  // Writes what is still pending, then says what was written.
  ~FrameRecorder() override;

  // Frames kept by a run of `seconds` at `fps`.
  static int64_t FramesFor(double seconds, double fps);
  static std::string FrameName(int64_t number);
  // Frames handed to the writer and not yet written, at most.
  static constexpr size_t kMaxPending = 4;

  // Waits until every frame handed over so far is written (or has failed).
  void Flush();
  int64_t framesWritten() const { return _written.load(); }
  int64_t failures() const { return _failures.load(); }
  const std::filesystem::path& directory() const { return _dir; }

  void OnBeforeUpdate() override;

 private:
  struct Job {
    Bitmap image;
    int64_t upTo;
  };
  void Hand(const Bitmap& image, int64_t upTo);
  void Run();
  void Write(const Job& job);

  std::filesystem::path _dir;
  double _fps;
  int64_t _asked = 0;  // frames asked of the render step so far (main thread)

  std::mutex _mutex;
  std::condition_variable _wake, _done;
  std::deque<Job> _jobs;
  bool _busy = false, _stop = false;
  // The writer's: numbers 0 .. _written - 1 are on disk.
  std::atomic<int64_t> _written{0};
  std::atomic<int64_t> _failures{0};
  int _width = 0, _height = 0;
  std::thread _worker;
};
}  // namespace engine
