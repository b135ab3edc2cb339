#pragma once
// A headless world with one overlay canvas. The screen is 540 x 960, so the canvas scaler's
// factor is 0.5: canvas units are half pixels and the canvas is 1080 x 1920 units.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/TestWorld.h"

namespace mftest {

struct UITestScene {
  TestWorld world;
  engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas(world.scene(), "Canvas");

  engine::Transform* root() const { return canvas->transform(); }
  // A white image at a pixel rectangle of the screen (converted to canvas units).
  engine::ui::Image* ImageAtPixels(const std::string& name, engine::Rect px, engine::Transform* parent = nullptr) {
    if (!parent) parent = root();
    engine::Vector2 centre = px.center();
    engine::Vector3 local = parent->InverseTransformPoint({centre.x, centre.y, 0.0f});
    auto* prt = dynamic_cast<engine::ui::RectTransform*>(parent);
    engine::Vector2 ref = prt ? prt->rect().center() : engine::Vector2{};
    engine::Vector2 pos{local.x - ref.x, local.y - ref.y};
    return engine::ui::UIFactory::CreateImage(name, parent, pos, {px.width * 2.0f, px.height * 2.0f});
  }
};

}  // namespace mftest
