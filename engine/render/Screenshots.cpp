#include "engine/render/Screenshots.h"

#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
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
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return fail("the image is empty or its size does not match its pixels");
  // PNG rows run top to bottom; ours run bottom-up. Alpha is dropped: a frame is opaque.
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  std::vector<unsigned char> rgb(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* src = image.rgba.data() + (h - 1 - y) * w * 4;
    unsigned char* dst = rgb.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  std::string bytes;
  auto append = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, rgb.data(), image.width * 3))
    return fail("the PNG could not be encoded");
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace engine
