#pragma once
// A test world drawing through the offscreen GL backend at a small size. Tests skip (with the
// reason) only where EGL cannot make a context at all.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/render/backends/EglOffscreenBackend.h"
#include "tests/support/TestWorld.h"

namespace mftest {

struct Rgb {
  int r, g, b;
};

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 96;

  void SetUp() override {
    world = std::make_unique<TestWorld>();
    std::string why;
    auto backend = engine::EglOffscreenBackend::Create(kWidth, kHeight, 0, &why);
    if (!backend) GTEST_SKIP() << "EGL cannot create an offscreen OpenGL ES 3 context here: " << why;
    render = &world->engine().Get<engine::RenderSystem>();
    render->SetBackend(std::move(backend));
  }

  void TearDown() override { world.reset(); }

  // Steps one frame (drawing it) and reads it back.
  engine::Bitmap Frame() {
    world->Step();
    engine::Bitmap image;
    EXPECT_TRUE(render->ReadPixels(image));
    return image;
  }

  static Rgb At(const engine::Bitmap& image, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
  }

  // Within a few steps per channel: drivers round blends and lighting a little differently.
  static bool Near(Rgb a, Rgb b) {
    constexpr int kTolerance = 6;
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
  }

  std::unique_ptr<TestWorld> world;
  engine::RenderSystem* render = nullptr;
};

}  // namespace mftest
