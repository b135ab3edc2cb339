/*
 * Turns frames read back by the render step into PNG files, either one named capture or a numbered
 * recording. A capture is only queued with RenderSystem here; a recording asks for a frame before
 * the update, receives it through a sink in Hand, and passes it by queue to the thread in Run, or
 * straight to Write when there is no thread. `_mutex` guards the queue, `_busy` and `_stop`, while
 * the recorded size is touched only by Write. Captures written through WritePng and recorded
 * frames share EncodePng.
 */
#include "engine/render/Screenshots.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "engine/platform/Paths.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderSystem.h"

namespace engine {

std::filesystem::path Screenshots::directory() {
  return Engine::Exists() ? Engine::Current().options().screenshotDir : std::filesystem::path();
}

bool Screenshots::enabled() { return !directory().empty(); }

bool Screenshots::Capture(std::string_view name) {
  if (!enabled() || !Engine::Exists()) return false;
  // An embedded NUL is refused as well: a C-string path would end there and lose the ".png" that
  // is added after the name.
  if (name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    Log::Error("Screenshots: '" + std::string(name) + "' is not a plain file name; nothing captured");
    return false;
  }
  Engine::Current().Get<RenderSystem>().RequestCapture(directory() / (std::string(name) + ".png"));
  return true;
}

bool Screenshots::WritePng(const std::filesystem::path& path, const Bitmap& image, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // The casts come before the multiplication so that a large image cannot overflow int. A 2x2
  // image must hold exactly 16 bytes. EncodePng makes the same test for its direct callers; making
  // it here gives the caller a more precise reason.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return fail("the image is empty or its size does not match its pixels");
  std::string bytes = EncodePng(image);
  if (bytes.empty()) return fail("the PNG could not be encoded");
  return WriteFileAtomically(path, bytes, error);
}

std::string Screenshots::EncodePng(const Bitmap& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return {};
  // PNG rows run top to bottom; ours run bottom-up. Alpha is dropped: a frame is opaque.
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  std::vector<unsigned char> rgb(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    // Flips the rows: with h = 3, output row 0 reads source row 2, the top of the screen.
    const uint8_t* src = image.rgba.data() + (h - 1 - y) * w * 4;
    unsigned char* dst = rgb.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  std::string bytes;
  // Appends rather than assigns, so the result is right however many pieces the encoder delivers.
  auto append = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, rgb.data(), image.width * 3))
    return {};
  return bytes;
}

// ---- FrameRecorder ----------------------------------------------------------------------------

namespace {

// Six digits or more, because FrameName pads to six but frame 1000000 takes seven. The whole file
// name has to match, so "shot000001.png" is left alone.
const std::regex& FramePattern() {
  static const std::regex pattern("[0-9]{6,}\\.png");
  return pattern;
}

// Bilinear, rows bottom-up as the render step reads them.
Bitmap Scaled(const Bitmap& src, int width, int height) {
  Bitmap out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const float sx = static_cast<float>(src.width) / static_cast<float>(width);
  const float sy = static_cast<float>(src.height) / static_cast<float>(height);
  auto at = [&](int x, int y, int c) {
    x = std::clamp(x, 0, src.width - 1);
    y = std::clamp(y, 0, src.height - 1);
    return static_cast<float>(src.rgba[(static_cast<size_t>(y) * static_cast<size_t>(src.width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]);
  };
  for (int y = 0; y < height; ++y) {
    // Samples at pixel centres. Halving a height of 4 gives sy = 2, so row 0 lands on 0.5 and
    // averages source rows 0 and 1. Doubling a height of 2 gives -0.25: floor makes y0 = -1 and ty
    // = 0.75, and `at` clamps both rows to 0. A plain cast would round towards zero and leave a
    // negative weight.
    float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
    int y0 = static_cast<int>(std::floor(fy));
    float ty = fy - static_cast<float>(y0);
    for (int x = 0; x < width; ++x) {
      float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
      int x0 = static_cast<int>(std::floor(fx));
      float tx = fx - static_cast<float>(x0);
      for (int c = 0; c < 4; ++c) {
        float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
        float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
        out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
            static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
      }
    }
  }
  return out;
}

}  // namespace

FrameRecorder::FrameRecorder(std::filesystem::path dir, double fps) : _dir(std::move(dir)), _fps(fps) {
  MF_ASSERT(_fps > 0, "a recording needs a positive frame rate");
  std::error_code ec;
  int removed = 0;
  // A folder that does not exist yields an end iterator through `ec`, so the loop simply has
  // nothing to remove.
  for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
    if (!entry.is_regular_file(ec) || !std::regex_match(entry.path().filename().string(), FramePattern())) continue;
    if (std::filesystem::remove(entry.path(), ec)) ++removed;
  }
  if (removed > 0)
    Log::Info("Recording: removed " + std::to_string(removed) + " frames of an earlier recording from " + _dir.string());
  // Without threads (the page) each frame is encoded as it is handed over: a recording keeps
  // every frame, so the game waits for the encoder either way.
  if (Threads::available()) _worker = std::thread([this] { Run(); });
}

FrameRecorder::~FrameRecorder() {
  {
    // Set under the lock so that Run cannot test its condition, miss the change and then sleep
    // through the notification.
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  // Run returns only once the queue is empty, so the totals logged below are final.
  if (_worker.joinable()) _worker.join();
  char rate[32];
  std::snprintf(rate, sizeof rate, "%g", _fps);
  std::string line = "Recording: " + std::to_string(_written.load()) + " frames at " + rate + " fps in " + _dir.string();
  if (_failures.load() > 0) {
    Log::Error(line + "; " + std::to_string(_failures.load()) + " could not be written");
  } else {
    Log::Info(line);
  }
}

int64_t FrameRecorder::FramesFor(double seconds, double fps) {
  // For example, 19.99999999 s at 30 fps is 599.9999997, which the small addition lifts to 600
  // frames.
  if (seconds <= 0 || fps <= 0) return 0;
  // The clock sums steps of 1/60 s: 1200 of them may fall a hair short of 20.
  return static_cast<int64_t>(std::floor(seconds * fps + 1e-6));
}

std::string FrameRecorder::FrameName(int64_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%06lld.png", static_cast<long long>(number));
  return name;
}

// `due` is a running total, not a step: at 30 fps, going from 0.1 s to 0.2 s raises it from 3 to 6
// with a single request. `_asked` advances even if no picture arrives; Write counts from
// `_written`, so the next picture fills the gap. The sink holds `this`, so the recorder must
// outlive the request.
void FrameRecorder::OnBeforeUpdate() {
  int64_t due = FramesFor(Time::State().unscaledTime, _fps);
  if (due <= _asked || !Engine::Exists()) return;
  _asked = due;
  Engine::Current().Get<RenderSystem>().RequestFrame([this, due](const Bitmap& image) { Hand(image, due); });
}

void FrameRecorder::Hand(const Bitmap& image, int64_t upTo) {
  if (image.width <= 0 || image.height <= 0) return;
  if (!_worker.joinable()) {
    Write({image, upTo});
    return;
  }
  std::unique_lock lock(_mutex);
  // A recording keeps every frame: when the writer is behind, the game waits for it.
  _done.wait(lock, [this] { return _jobs.size() < kMaxPending; });
  _jobs.push_back({image, upTo});
  lock.unlock();
  _wake.notify_one();
}

// An empty queue is not enough, since Run takes a job out before writing it; `_busy` covers that
// time. Without a thread, Hand has already written everything and this returns at once.
void FrameRecorder::Flush() {
  std::unique_lock lock(_mutex);
  _done.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void FrameRecorder::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
    if (_jobs.empty()) return;  // stopped, and everything is written
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    _busy = true;
    lock.unlock();
    // A slot is free now, so a waiting Hand can go on while the slow encoding runs unlocked. The
    // second notification, after `_busy` clears, is the one Flush needs.
    _done.notify_all();
    Write(job);
    lock.lock();
    _busy = false;
    _done.notify_all();
  }
}

// Writes one picture under each number from `_written` to upTo - 1: with 3 written and upTo = 6,
// files 000003 to 000005 get the same bytes, encoded once. The count rises only after a file is
// written, so a failure leaves its number for the next job.
void FrameRecorder::Write(const Job& job) {
  int64_t written = _written.load();
  if (written >= job.upTo) return;
  // Zero means no frame yet, as Hand drops images without a size.
  if (_width == 0) {
    _width = job.image.width;
    _height = job.image.height;
  }
  std::string bytes = job.image.width == _width && job.image.height == _height
                          ? Screenshots::EncodePng(job.image)
                          : Screenshots::EncodePng(Scaled(job.image, _width, _height));
  for (; written < job.upTo; _written.store(++written)) {
    std::string error;
    if (bytes.empty() || !WriteFileAtomically(_dir / FrameName(written), bytes, &error)) {
      // Logged once; the recording goes on with the next frame in this number's place.
      if (_failures.fetch_add(1) == 0)
        Log::Error("Recording: frame " + FrameName(written) + " could not be written: " +
                   (bytes.empty() ? std::string("the PNG could not be encoded") : error));
      return;
    }
  }
}

}  // namespace engine
