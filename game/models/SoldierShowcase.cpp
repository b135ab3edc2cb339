#include "game/models/SoldierShowcase.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshots.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/models/SoldierAnimations.h"
#include "game/models/SoldierModel.h"

namespace game {
namespace {

using namespace engine;
namespace P = SoldierParameters;

constexpr Vector3 kStart{-2.8f, 0, -6.5f};
constexpr Vector3 kWaypoint{0.6f, 0, 1.0f};
constexpr float kShootDelay = 0.45f;  // the rifle's cool-down, seconds

// Hears the soldier's animation events on its own object and hands the shots on.
class ShotListener final : public Component, public IAnimationEventListener {
 public:
  std::function<void()> onShot;
  void OnAnimationEvent(const std::string& name) override {
    if (name == kSoldierShotEvent && onShot) onShot();
  }
};

std::shared_ptr<Material> Coloured(Color c, float gloss = 0.2f) {
  auto m = std::make_shared<Material>();
  m->SetColor(c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

GameObject* Block(const char* name, Transform* parent, Vector3 at, Vector3 size, const std::shared_ptr<Material>& m) {
  GameObject* go = CreatePrimitive(PrimitiveType::Cube, name, parent);
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale(size);
  go->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
  return go;
}

// A rifle along the holder's forward, grip at its origin; returns the muzzle.
Transform* BuildRifle(Transform* holder) {
  auto metal = Coloured(Color::Hex(0x2E3136), 0.5f);
  auto wood = Coloured(Color::Hex(0x6B4A2B), 0.2f);
  GameObject* rifle = holder->gameObject()->scene()->CreateGameObject("Rifle", holder);
  Block("Receiver", rifle->transform(), {0, 0.03f, 0.08f}, {0.05f, 0.08f, 0.30f}, metal);
  Block("Barrel", rifle->transform(), {0, 0.05f, 0.38f}, {0.025f, 0.025f, 0.32f}, metal);
  Block("Fore-end", rifle->transform(), {0, 0.02f, 0.22f}, {0.045f, 0.05f, 0.18f}, wood);
  Block("Stock", rifle->transform(), {0, 0.0f, -0.15f}, {0.045f, 0.08f, 0.20f}, wood);
  Block("Magazine", rifle->transform(), {0, -0.05f, 0.12f}, {0.03f, 0.10f, 0.05f}, metal);
  Transform* muzzle = holder->gameObject()->scene()->CreateGameObject("Muzzle", rifle->transform())->transform();
  muzzle->SetLocalPosition({0, 0.05f, 0.55f});
  return muzzle;
}

// The flash lives on the muzzle and simulates in its space: the shot event comes in the
// animation step, before the rig has put the hands on the rifle, so a world position read then
// would be the pose of the clip, not the one drawn.
ParticleSystem* BuildMuzzleFlash(Transform* muzzle) {
  GameObject* go = muzzle->gameObject()->scene()->CreateGameObject("Muzzle Flash", muzzle);
  auto* p = go->AddComponent<ParticleSystem>();
  p->simulationSpace = ParticleSystemSimulationSpace::Local;
  p->playOnAwake = false;
  p->duration = 0.1f;
  p->bursts = {{0.0f, 14}};
  p->shape = ParticleShape::Sphere;
  p->shapeRadius = 0.03f;
  p->startSpeed = FloatRange(0.5f, 2.0f);
  p->startLifetime = FloatRange(0.05f, 0.12f);
  p->startSize = FloatRange(0.05f, 0.14f);
  p->startColor = Color(1.0f, 0.95f, 0.6f);
  p->startColor2 = Color(1.0f, 0.6f, 0.2f);
  p->sizeOverLifetimeEnd = 0.2f;
  return p;
}

// Plays the round: the same calls the soldier classes make, in the order they make them.
class SoldierDirector final : public Behaviour {
 public:
  Ref<Transform> target;  // what the soldier aims at

 protected:
  void Start() override { StartRoutine(Rounds()); }

  void LateUpdate() override {
    // The rig's aim target follows what is aimed at, a tenth of the way every frame at 60 fps.
    SoldierBody* b = _body.get();
    Transform* t = target.get();
    if (!b || !t || !_following) return;
    Transform* aim = b->aimTarget.get();
    aim->SetPosition(Vector3::Lerp(aim->position(), t->position(), Mathf::Clamp01(10.0f * Time::deltaTime())));
  }

 private:
  Animator& Anim() { return *_body->animator; }

  void Spawn() {
    Scene& scene = *gameObject()->scene();
    SoldierModelOptions options;
    options.side = SoldierSide::Enemy;
    GameObject* root;
    {
      ConstructionScope building(scene);
      root = BuildSoldierModel(scene, nullptr, options);
      root->transform()->SetPositionAndRotation(kStart, Quaternion::Euler(0, 20, 0));
      auto* agent = root->AddComponent<NavAgent>();
      agent->SetSpeed(3.0f);
      agent->SetStoppingDistance(0.3f);
      agent->SetAngularSpeed(540.0f);
      auto* listener = root->AddComponent<ShotListener>();
      listener->onShot = [this] { OnShot(); };
      _body = root->GetComponent<SoldierBody>();
      _flash = BuildMuzzleFlash(BuildRifle(_body->itemHolder.get()));
    }
    _agent = root->GetComponent<NavAgent>();
    _shots = 0;
  }

  // A weight tween of a rig constraint, as the rig controller makes them (0.25 s).
  template <class C>
  static void Weigh(C* c, float to) {
    Tweens::Kill(c);
    Tweens::ToFloat(c, [c] { return c->weight(); }, [c](float w) { c->SetWeight(w); }, to, 0.25f);
  }
  void AimRig(float to) {
    for (auto& a : _body->aimConstraints) Weigh(a.get(), to);
    Weigh(_body->firstHandConstraint.get(), to);
  }

  // Aim as the aiming routine does: "aim" on, wait for the upper body to settle, then the rig.
  Routine AimIn() {
    Anim().SetBool(P::Aim, true);
    _shooting = true;
    co_await WaitFrame{};
    co_await WaitWhile{[this] { return _body && Anim().IsInTransition(kSoldierAimLayer); }};
    _following = true;
    AimRig(1.0f);
  }

  void AimOut() {
    _shooting = false;
    Anim().SetBool(P::Aim, false);
    AimRig(0.0f);
  }

  // The shooting rhythm: "shoot" true for one frame per shot, once per cool-down.
  Routine Rhythm() {
    for (;;) {
      if (_shooting && _body) {
        Anim().SetBool(P::Shoot, true);
        co_await WaitFrame{};
        if (_body) Anim().SetBool(P::Shoot, false);
        co_await WaitSeconds{kShootDelay};
      } else {
        co_await WaitFrame{};
      }
    }
  }

  void OnShot() {
    ++_shots;
    if (ParticleSystem* p = _flash.get()) {
      p->Stop();
      p->Play();
    }
    if (_shots == 2) Screenshots::Capture("soldiers_shot");
  }

  void Face(Vector3 point, float seconds) {
    Vector3 d = point - _body->transform()->position();
    d.y = 0;
    if (d.sqrMagnitude() < 1e-6f) return;
    Tweens::RotateQuaternion(_body->transform(), Quaternion::LookRotation(d), seconds);
  }

  Routine Rounds() {
    StartRoutine(Rhythm());
    for (int round = 0;; ++round) {
      Spawn();
      Weigh(_body->secondHandConstraint.get(), 1.0f);  // the second hand goes on the rifle
      co_await WaitSeconds{0.2f};

      // Sent to the waypoint: as an enemy leaving its spawn.
      Anim().SetBool(P::Run, true);
      Anim().SetTrigger(P::Stand);
      _agent->SetDestination(kWaypoint);
      co_await WaitSeconds{0.7f};
      if (round == 0) Screenshots::Capture("soldiers_run");
      co_await WaitUntil{[this] { return !_agent->pathPending() && !_agent->hasPath(); }};

      // At cover: sits, turns to its target and aims.
      _agent->SetIsStopped(true);
      Anim().SetBool(P::Run, false);
      Anim().ResetTrigger(P::Stand);
      Anim().SetTrigger(P::Sit);
      Face(target->position(), 0.3f);
      co_await WaitSeconds{0.4f};
      if (round == 0) Screenshots::Capture("soldiers_sit");
      co_await AimIn();
      co_await WaitSeconds{1.2f};
      if (round == 0) Screenshots::Capture("soldiers_aim");
      co_await WaitSeconds{0.3f};

      // Stands up and aims again on its feet.
      AimOut();
      Anim().SetTrigger(P::Stand);
      co_await WaitSeconds{0.8f};
      if (round == 0) Screenshots::Capture("soldiers_stand");
      co_await AimIn();
      co_await WaitSeconds{0.8f};

      // A hit.
      Anim().SetTrigger(P::React);
      co_await WaitSeconds{0.1f};
      if (round == 0) Screenshots::Capture("soldiers_hit");
      co_await WaitSeconds{0.5f};

      // Death, in the soldier's order: the rig lets go, the animator stops, the bodies fall,
      // the main collider goes.
      AimOut();
      Weigh(_body->secondHandConstraint.get(), 0.0f);
      _following = false;
      Anim().SetEnabled(false);
      // Knocked back, away from the shot that killed it.
      _body->FallAsRagdoll(_body->transform()->forward() * -6.0f);
      Destroy(_body->mainCollider);
      co_await WaitSeconds{0.6f};
      if (round == 0) Screenshots::Capture("soldiers_fall");
      co_await WaitSeconds{1.35f};
      if (round == 0) Screenshots::Capture("soldiers_ragdoll");
      co_await WaitSeconds{1.5f};
      Destroy(_body->gameObject());
      co_await WaitFrame{};
    }
  }

  Ref<SoldierBody> _body;
  Ref<NavAgent> _agent;
  Ref<ParticleSystem> _flash;
  int _shots = 0;
  bool _shooting = false;
  bool _following = false;
};

}  // namespace

void BuildSoldierShowcase(Scene& scene) {
  GameObject* camGo = scene.CreateGameObject("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->fieldOfView = 50.0f;
  // Down the field from the target's end, as a level is seen: the soldier comes towards us.
  camGo->transform()->SetPosition({2.6f, 7.2f, 10.4f});
  camGo->transform()->LookAt({-0.2f, 0.2f, -0.2f});

  GameObject* sun = scene.CreateGameObject("Directional Light");
  auto* light = sun->AddComponent<Light>();
  light->shadows = LightShadows::Soft;
  sun->transform()->SetEulerAngles({50, -30, 0});
  RenderSettings::Reset();

  // Walkable ground that bodies land on.
  GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
  ground->transform()->SetLocalScale({2.4f, 1, 2.4f});
  ground->GetComponent<MeshRenderer>()->SetSharedMaterial(Coloured(Color::Hex(0x7C8B5E), 0.05f));
  ground->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
  ground->AddComponentWith<NavMeshSurface>([](NavMeshSurface& s) { s.size = {24, 0, 24}; });
  ground->AddComponentWith<BoxCollider>([](BoxCollider& c) {
    c.SetCenter({0, -0.5f, 0});
    c.SetSize({24, 1, 24});
  });

  // Cover: boxes that agents walk around and bodies fall against.
  auto crate = Coloured(Color::Hex(0x9C7A4B));
  struct Cover {
    Vector3 at, size;
  };
  for (const Cover& c : {Cover{{0.6f, 0.45f, 2.0f}, {1.8f, 0.9f, 0.5f}}, Cover{{-2.7f, 0.5f, -1.0f}, {1.2f, 1.0f, 1.2f}},
                         Cover{{3.2f, 0.6f, -2.6f}, {1.0f, 1.2f, 1.6f}}, Cover{{-0.9f, 0.35f, -3.6f}, {0.8f, 0.7f, 0.8f}}}) {
    GameObject* box = Block("Cover", nullptr, c.at, c.size, crate);
    box->AddComponentWith<NavMeshObstacle>([](NavMeshObstacle& o) { o.size = {1, 1, 1}; });
    box->AddComponent<BoxCollider>();
  }
  GameObject* marker = CreatePrimitive(PrimitiveType::Cylinder, "Waypoint");
  marker->transform()->SetLocalPosition(kWaypoint + Vector3{0, 0.01f, 0});
  marker->transform()->SetLocalScale({0.7f, 0.01f, 0.7f});
  marker->GetComponent<MeshRenderer>()->SetSharedMaterial(Coloured(Color::Hex(0xF2C14E)));

  // The target: a plate on a post that slides from side to side.
  GameObject* target = CreatePrimitive(PrimitiveType::Sphere, "Target");
  target->transform()->SetPosition({-2.4f, 1.0f, 4.8f});
  target->transform()->SetLocalScale(Vector3::one() * 0.5f);
  target->GetComponent<MeshRenderer>()->SetSharedMaterial(Coloured(Color::Hex(0xE8E4D8), 0.4f));
  Tweens::Move(target->transform(), {2.4f, 1.0f, 4.8f}, 2.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  GameObject* directorGo = scene.CreateGameObject("Director");
  auto* director = directorGo->AddComponent<SoldierDirector>();
  director->target = target->transform();
}

}  // namespace game
