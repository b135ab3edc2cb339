/*
 * Builds a scene in which the framework's parts run by themselves and report what they do through
 * the log. BuildDemoScene only creates the objects; after that the components work from engine
 * callbacks, signals and deferred calls. The pinger waits, fires a DemoPing on the bus and waits
 * again, while the listeners raise one shared count on the system object's tally. Separately, the
 * key driver queues scripted space presses, and the watcher beside the pool logs a line when the
 * number of boxes made or shown changes.
 */
#include "app/mergefront/DemoScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/IInitSystem.h"
#include "framework/di/Injected.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/LevelFlow.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/samples/PoolController.h"
#include "framework/samples/PoolObjectMono.h"
#include "framework/signals/ISignal.h"

namespace app {
namespace {

// Stamps lines with game time, not wall time, so a run on a fixed clock logs the same moments each
// time. snprintf cuts the text at the buffer's 32 bytes, terminator included.
std::string At() {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", engine::Time::timeAsDouble());
  return text;
}

void Say(const std::string& line) { engine::Log::Info("demo " + At() + ": " + line); }

struct DemoPing : Template::ISignal {
  int number = 0;
};

// A service on the system object: counts what the listeners heard.
class DemoTally : public engine::Behaviour, public Template::IInitSystem {
 public:
  // Counts hearings, not pings: two listeners that both hear four pings bring it to 8.
  int heard = 0;
  void OnInit() override { Say("services initialised by the container"); }
};

// Fires a ping over the bus every 1.5 s of game time, four times, through the WaitSystem.
class DemoPinger : public Template::Injected<DemoPinger> {
 public:
  static void Declare(Template::Declarer<DemoPinger>& d) { d.In<&DemoPinger::_wait>(); }
  static constexpr int kPings = 4;
  static constexpr float kInterval = 1.5f;

 protected:
  void OnSyncStart() override {
    Say("pinger injected (wait system " + std::string(_wait ? "found" : "missing") + ")");
    Next();
  }

 private:
  // Arms one wait at a time; Ping calls it again, which makes the chain. It ends once _sent
  // reaches kPings, and never starts without a wait system. As each wait begins in the previous
  // callback, the pings come at about 1.5, 3, 4.5 and 6 s after the start, plus any frame delay.
  void Next() {
    if (_wait && _sent < kPings) _wait->WaitRoutine(kInterval, Template::Action(this, &DemoPinger::Ping));
  }
  void Ping() {
    // Raised before the signal is built, so the first ping carries number 1 and the last 4.
    ++_sent;
    Say("ping " + std::to_string(_sent) + " fired");
    // The empty braces initialise the ISignal base, which comes first in the aggregate; the number
    // follows.
    _signalBus->Fire(DemoPing{{}, _sent});
    Next();
  }

  engine::Ref<Template::WaitSystem> _wait;
  int _sent = 0;
};

class DemoListener : public Template::Injected<DemoListener> {
 public:
  static void Declare(Template::Declarer<DemoListener>& d) {
    d.In<&DemoListener::_tally>().Sub<&DemoListener::OnPing>();
  }

 private:
  void OnPing(DemoPing ping) {
    // Raised before the line is logged, so the total includes this hearing: for ping 1 one
    // listener reports 1 and the other 2.
    if (_tally) ++_tally->heard;
    Say("'" + name() + "' heard ping " + std::to_string(ping.number) +
        (_tally ? " (" + std::to_string(_tally->heard) + " heard in all)" : ""));
  }

  engine::Ref<DemoTally> _tally;
};

// Takes the scene camera from the scene singleton that holds it.
class DemoCameraUser : public Template::Injected<DemoCameraUser> {
 public:
  static void Declare(Template::Declarer<DemoCameraUser>& d) { d.In<&DemoCameraUser::_cameraHandler>(); }

 protected:
  void OnSyncStart() override {
    // Either link may be missing, the handler or the camera it holds; both cases end in the "no
    // camera found" line.
    engine::Camera* camera = _cameraHandler ? _cameraHandler->Camera.get() : nullptr;
    Say(camera ? "camera found through the scene singleton, field of view " + std::to_string(int(camera->fieldOfView))
               : "no camera found");
  }

 private:
  engine::Ref<Template::CameraHandler> _cameraHandler;
};

// Asks the ads facade for a rewarded ad once, as a feature that grants a reward would.
class DemoRewarded : public Template::Injected<DemoRewarded> {
 public:
  static void Declare(Template::Declarer<DemoRewarded>& d) { d.In<&DemoRewarded::_ads>(); }

 protected:
  void OnSyncStart() override {
    if (!_ads) return Say("no ads facade found");
    // The callback captures nothing, so it can run after this component is gone.
    _ads->ShowAds([](bool watched) { Say(watched ? "rewarded ad watched to the end" : "no rewarded ad"); });
  }

 private:
  engine::Ref<Template::AdsSystem> _ads;
};

// Presses and releases the space key on a schedule, through the real input queue, so the pool
// sample makes two boxes, parks them, then takes both back.
class DemoKeyDriver : public engine::Behaviour {
 protected:
  // _next counts key events, not presses: an even value is the press of kPresses[_next / 2], an
  // odd one its release 0.1 s later. With _next at 3 the event is the release of the second press,
  // due at 1.5 + 0.1 = 1.6 s. Five presses make ten events, after which the loop no longer runs.
  void Update() override {
    static constexpr float kPresses[] = {1.0f, 1.5f, 5.0f, 5.5f, 8.0f};
    static constexpr float kHold = 0.1f;
    float now = engine::Time::time();
    // A loop rather than a single test, so a long frame that passes several due times still sends
    // the events in order.
    while (_next < std::size(kPresses) * 2) {
      float when = kPresses[_next / 2] + (_next % 2 ? kHold : 0.0f);
      // The small tolerance accepts a clock that rounding has left just short of the due time,
      // which would otherwise delay the event by a frame.
      if (now + 1e-4f < when) break;
      if (_next % 2) {
        engine::Input::InjectKeyUp(engine::KeyCode::Space);
        Say("space released");
      } else {
        engine::Input::InjectKeyDown(engine::KeyCode::Space);
      }
      ++_next;
    }
  }

 private:
  size_t _next = 0;
};

// Reports the pool sample's boxes whenever their numbers change.
class DemoPoolWatch : public engine::Behaviour {
 protected:
  void LateUpdate() override {
    engine::Scene& scene = *gameObject()->scene();
    // The search with true also counts the parked boxes, the one with false leaves them out; the
    // difference is the number parked.
    int all = static_cast<int>(scene.FindObjectsOfType<Template::PoolObjectMono>(true).size());
    int shown = static_cast<int>(scene.FindObjectsOfType<Template::PoolObjectMono>(false).size());
    // Both counts start at 0, so nothing is logged until the first box exists.
    if (all == _all && shown == _shown) return;
    _all = all;
    _shown = shown;
    Say("boxes: " + std::to_string(all) + " made, " + std::to_string(shown) + " out, " + std::to_string(all - shown) +
        " parked");
  }

 private:
  int _all = 0;
  int _shown = 0;
};

// The recipe the pool gets as its prefab. The function captures nothing and takes the scene and
// parent as arguments, so it stays valid after this call returns.
engine::ObjectTemplate BoxTemplate() {
  return {"box", [](engine::Scene& scene, engine::Transform* parent) {
            engine::GameObject* box = scene.CreateGameObject("box", parent);
            box->AddComponent<Template::PoolObjectMono>();
            return box;
          }};
}

}  // namespace

// Creates the system object with the container and services ahead of the components that are
// injected from them. Keep a new service on that object and a new injected component below it.
void BuildDemoScene(engine::Scene& scene) {
  engine::GameObject* system = scene.CreateGameObject("System");
  system->AddComponent<Template::MonoDI>();
  system->AddComponent<Template::WaitSystem>();
  system->AddComponent<DemoTally>();
  Template::AddLevelFlowServices(system);

  engine::GameObject* camera = scene.CreateGameObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<Template::CameraHandler>();
  camera->transform()->SetPosition({0, 1, -10});

  scene.CreateGameObject("pinger")->AddComponent<DemoPinger>();
  scene.CreateGameObject("left listener")->AddComponent<DemoListener>();
  scene.CreateGameObject("right listener")->AddComponent<DemoListener>();
  scene.CreateGameObject("camera user")->AddComponent<DemoCameraUser>();
  scene.CreateGameObject("rewarded feature")->AddComponent<DemoRewarded>();

  engine::GameObject* pool = scene.CreateGameObject("pool sample");
  pool->AddComponentWith<Template::PoolController>([](Template::PoolController& c) { c.prefab = BoxTemplate(); });
  pool->AddComponent<DemoPoolWatch>();
  scene.CreateGameObject("key driver")->AddComponent<DemoKeyDriver>();
}

}  // namespace app
