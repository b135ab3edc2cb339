/*
 * Paints each icon from simple shapes in a space about 128 units square, with y pointing up, and
 * registers the painters with the sprite set by index. Shapes are combined by union, subtraction
 * or intersection first and painted afterwards, so later paint covers earlier paint. The table
 * near the end ties the drawing functions to the enum, and its order is what gives an icon its
 * number in a label's text.
 */
#include "game/ui/GameIcons.h"

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/SpriteSet.h"

namespace game {
namespace {

using engine::Color;
namespace Mathf = engine::Mathf;
using P = engine::ui::IconPainter;
using V = engine::Vector2;

const Color kWhite = Color::white();
const Color kInk{0.13f, 0.14f, 0.18f, 1.0f};

void Ammunition(P& p) {
  const Color brass{0.86f, 0.64f, 0.18f}, brassDark{0.62f, 0.42f, 0.10f}, copper{0.80f, 0.42f, 0.22f};
  for (float x : {34.0f, 64.0f, 94.0f}) {
    // The circle rounds the base, the polygon narrows from 22 units wide to 6, and a small circle
    // blunts the nose. The brass case is painted afterwards and hides the lower half of the base
    // circle.
    auto tip = P::Union(P::Circle({x, 74}, 11), P::Polygon({{x - 11, 74}, {x + 11, 74}, {x + 3, 104}, {x - 3, 104}}));
    p.Outlined(P::Union(tip, P::Circle({x, 102}, 4)), copper, kInk, 3);
    p.Outlined(P::Box({x, 46}, {12, 28}, 2), brass, kInk, 3);
    p.Fill(P::Box({x, 22}, {12, 4}), brassDark);
  }
}

void HitPoints(P& p) {
  auto heart = P::Union(P::Union(P::Circle({44, 78}, 26), P::Circle({84, 78}, 26)),
                        P::Polygon({{22, 64}, {106, 64}, {64, 16}}));
  p.Outlined(heart, {0.90f, 0.18f, 0.24f}, kInk, 4);
  p.Fill(P::Circle({40, 86}, 8), {1, 1, 1, 0.45f});
}

std::vector<V> ShieldOutline(float inset) {
  std::vector<V> pts = {{24, 108}, {104, 108}, {104, 68}, {94, 42}, {64, 14}, {34, 42}, {24, 68}};
  // Scales each corner towards (64, 62). With an inset of 0.22 the factor is 0.78, so the corner
  // at x = 24 moves to 32.8; an inset of 0 leaves the outline as it is.
  for (V& v : pts) v = V{64, 62} + (v - V{64, 62}) * (1.0f - inset);
  return pts;
}

void Armor(P& p) {
  p.Outlined(P::Polygon(ShieldOutline(0)), {0.48f, 0.56f, 0.66f}, kInk, 4);
  p.Fill(P::Polygon(ShieldOutline(0.22f)), {0.66f, 0.74f, 0.84f});
  p.Fill(P::Box({64, 60}, {4, 36}), {0.48f, 0.56f, 0.66f});
}

// Corners alternate between the outer and inner radius, 180 / points degrees apart: five points
// give ten corners at 36 degree steps. With a turn of 0 the first tip points straight up.
P::Sdf Star(V c, float outer, float inner, int points, float turn) {
  std::vector<V> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = (turn + 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * Mathf::Deg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return P::Polygon(std::move(pts));
}

void Damage(P& p) {
  p.Outlined(Star({64, 64}, 58, 30, 8, 0), {0.95f, 0.45f, 0.12f}, kInk, 3);
  // Tips of an eight-pointed star are 45 degrees apart, so a turn of 22.5 aims the inner star's
  // tips at the notches of the outer one.
  p.Fill(Star({64, 64}, 36, 18, 8, 22.5f), {1.0f, 0.85f, 0.25f});
}

void Coin(P& p) {
  p.Outlined(P::Circle({64, 64}, 54), {0.82f, 0.56f, 0.10f}, kInk, 3);
  // The face sits 2 units above the centre of the rim, which leaves the rim 10 units thick at the
  // bottom and 6 at the top.
  p.Fill(P::Circle({64, 66}, 46), {1.0f, 0.80f, 0.20f});
  p.Fill(P::Ring({64, 66}, 34, 5), {0.86f, 0.60f, 0.12f});
  p.Fill(Star({64, 66}, 20, 9, 5, 0), {0.86f, 0.60f, 0.12f});
  p.Fill(P::Capsule({40, 88}, {50, 96}, 4), {1, 1, 1, 0.6f});
}

void PointingHand(P& p) {
  auto finger = P::Capsule({58, 64}, {58, 112}, 10);
  auto palm = P::Box({68, 42}, {28, 26}, 12);
  auto thumb = P::Capsule({42, 50}, {26, 70}, 9);
  // Joined before painting, so the ink runs round the whole hand and not across the joints.
  // TutorialFeature sets its pivot at the fingertip of this icon, so moving the finger here also
  // shifts where the hint points.
  auto hand = P::Union(P::Union(finger, palm), thumb);
  p.Outlined(hand, kWhite, kInk, 5);
  for (float y : {54.0f, 40.0f})  // the folded fingers
    p.Fill(P::Capsule({72, y}, {92, y}, 1.5f), kInk);
}

void Gear(P& p) {
  P::Sdf gear = P::Circle({64, 64}, 38);
  for (int i = 0; i < 8; ++i) {
    float a = 45.0f * static_cast<float>(i);
    V c{64 + std::cos(a * Mathf::Deg2Rad) * 44, 64 + std::sin(a * Mathf::Deg2Rad) * 44};
    // Each tooth is turned by its own angle to point outwards. It reaches from 32 to 56 units from
    // the centre, and its inner end overlaps the disc of radius 38, so no gap shows.
    gear = P::Union(gear, P::Box(c, {12, 10}, 3, a));
  }
  p.Fill(P::Subtract(gear, P::Circle({64, 64}, 17)), kWhite);
}

P::Sdf Speaker() {
  return P::Union(P::Box({32, 64}, {12, 16}, 3), P::Polygon({{40, 48}, {70, 22}, {70, 106}, {40, 80}}));
}

void SoundOn(P& p) {
  p.Fill(Speaker(), kWhite);
  // A wedge opening to the right; intersecting the rings with it leaves only the arcs in front of
  // the speaker.
  auto right = P::Polygon({{72, 64}, {128, 10}, {128, 118}});
  p.Fill(P::Intersect(P::Ring({66, 64}, 22, 8), right), kWhite);
  p.Fill(P::Intersect(P::Ring({66, 64}, 42, 8), right), kWhite);
}

void SoundOff(P& p) {
  p.Fill(Speaker(), kWhite);
  p.Fill(P::Union(P::Capsule({84, 46}, {114, 82}, 5), P::Capsule({84, 82}, {114, 46}, 5)), kWhite);
}

void Haptics(P& p) {
  p.Fill(P::Subtract(P::Box({64, 64}, {22, 40}, 8), P::Box({64, 66}, {15, 30}, 3)), kWhite);
  p.Fill(P::Circle({64, 31}, 3.5f), kWhite);
  for (float side : {-1.0f, 1.0f}) {
    // One formula mirrors the zigzag: x runs between 98 and 112 on the right, and between 30 and
    // 16 on the left.
    float x1 = 64 + side * 34, x2 = 64 + side * 48;
    p.Fill(P::Union(P::Union(P::Capsule({x1, 40}, {x2, 52}, 3.5f), P::Capsule({x2, 52}, {x1, 64}, 3.5f)),
                    P::Union(P::Capsule({x1, 64}, {x2, 76}, 3.5f), P::Capsule({x2, 76}, {x1, 88}, 3.5f))),
           kWhite);
  }
}

void Bin(P& p) {
  auto body = P::Polygon({{34, 88}, {94, 88}, {86, 14}, {42, 14}});
  // The slots are cut out of the shape, not painted over it, so they stay see-through whatever
  // tint the image applies.
  for (float x : {52.0f, 64.0f, 76.0f}) body = P::Subtract(body, P::Capsule({x, 28}, {x, 74}, 3.5f));
  p.Fill(body, kWhite);
  p.Fill(P::Box({64, 97}, {36, 5}, 2), kWhite);
  p.Fill(P::Subtract(P::Box({64, 104}, {13, 8}, 3), P::Box({64, 102}, {7, 4})), kWhite);
}

void PrivacyShield(P& p) {
  auto shield = P::Polygon(ShieldOutline(0));
  auto check = P::Union(P::Capsule({44, 62}, {58, 46}, 7), P::Capsule({58, 46}, {86, 80}, 7));
  p.Fill(P::Subtract(shield, check), kWhite);
}

struct Entry {
  const char* name;
  void (*draw)(P&);
};

// Must follow the order of GameIcons::Icon, since the position here becomes the sprite index. An
// extra entry does not compile, but a missing one leaves null pointers in the last slot.
const Entry kEntries[GameIcons::Count] = {
    {"ammunition", Ammunition}, {"hit_points", HitPoints}, {"armor", Armor},
    {"damage", Damage},         {"coin", Coin},            {"pointing_hand", PointingHand},
    {"gear", Gear},             {"sound_on", SoundOn},     {"sound_off", SoundOff},
    {"haptics", Haptics},       {"bin", Bin},              {"privacy_shield", PrivacyShield},
};

}  // namespace

// Inside this member Coin means the enumerator, 4, which hides the drawing function of the same
// name.
std::string GameIcons::CoinTag() { return "<sprite=" + std::to_string(Coin) + ">"; }

void GameIcons::Register() {
  for (int i = 0; i < Count; ++i) engine::ui::Sprites::Register(i, kEntries[i].name, kEntries[i].draw);
}

}  // namespace game
