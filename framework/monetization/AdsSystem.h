#pragma once
// The facade for rewarded ads, a service on the system object. Its provider is made once per
// process (by the first scene's OnInit) and shared by every later scene's facade.
//
//   ads->ShowAds([](bool watched) { if (watched) GrantReward(); });
//
// The outcome reaches the callback once per request: false at once when no ad is available,
// else what the provider reports. A new request replaces the previous one's routine; an outcome
// the provider already owes is still forwarded.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "framework/di/IInitSystem.h"
#include "framework/monetization/IAdsProvider.h"

namespace Template {

class AdsSystem : public engine::Behaviour, public IInitSystem {
 public:
  void OnInit() override;
  // Chooses the provider: FakeAdsProvider here; a derived facade may choose another.
  virtual void Init();

  bool IsAvailable() const;
  void ShowAds(IAdsProvider::OnFinish onFinish);

  static IAdsProvider* Provider() { return _adsProvider.get(); }
  // Forgets the process's provider, so the next OnInit makes one again (a new process, in effect).
  static void ResetProcessState() { _adsProvider.reset(); }

 protected:
  static void SetProvider(std::unique_ptr<IAdsProvider> provider);

 private:
  engine::Routine Request(IAdsProvider::OnFinish onFinish);

  static std::unique_ptr<IAdsProvider> _adsProvider;
  engine::RoutineHandle _current;
};

}  // namespace Template
