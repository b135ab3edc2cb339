#pragma once
// The one component of the first scene (build index 0): a frame after it starts it sets the
// device up (never sleep, all shadows), a frame later the target of 60 frames per second, then
// asks the progression for the player's level.

#include "framework/di/Injected.h"
#include "framework/levels/SceneProgression.h"

namespace Template {

class FirstScene : public Injected<FirstScene> {
 public:
  static void Declare(Declarer<FirstScene>& d) { d.In<&FirstScene::_sceneProgression>(); }

  static constexpr int TargetFrameRate = 60;

 protected:
  void OnSyncStart() override;

 private:
  engine::Routine Run();
  void Init() {}

  engine::Ref<SceneProgression> _sceneProgression;
};

}  // namespace Template
