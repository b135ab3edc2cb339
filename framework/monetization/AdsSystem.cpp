/*
 * Forwards ad requests to one process-wide provider and passes the outcome back through a guarded
 * callback. OnInit sets that provider if none exists yet; while it is null, a request simply
 * answers false.
 */
#include "framework/monetization/AdsSystem.h"

#include <memory>

#include "engine/platform/Log.h"
#include "framework/monetization/FakeAdsProvider.h"

namespace Template {

std::unique_ptr<IAdsProvider> AdsSystem::_adsProvider;

void AdsSystem::OnInit() {
  if (!_adsProvider) Init();
}

void AdsSystem::Init() { SetProvider(std::make_unique<FakeAdsProvider>()); }

void AdsSystem::SetProvider(std::unique_ptr<IAdsProvider> provider) {
  _adsProvider = std::move(provider);
  if (_adsProvider) _adsProvider->Init();
}

bool AdsSystem::IsAvailable() const { return _adsProvider && _adsProvider->IsAvailable(); }

void AdsSystem::ShowAds(IAdsProvider::OnFinish onFinish) {
  StopRoutine(_current);
  _current = StartRoutine(Request(std::move(onFinish)));
}

engine::Routine AdsSystem::Request(IAdsProvider::OnFinish onFinish) {
  if (IsAvailable()) {
    // Once per request, whatever the provider does: a reward must not be granted twice.
    auto reported = std::make_shared<bool>(false);
    // The lambda holds its own copy of the callback and shares ownership of the flag, so a report
    // arriving after this routine has ended still finds both, and copies of the lambda see the
    // same flag.
    _adsProvider->ShowAds([onFinish, reported](bool success) {
      if (*reported) {
        engine::Log::Warning("AdsSystem: the ad provider reported one ad twice; the second outcome is ignored");
        return;
      }
      *reported = true;
      if (onFinish) onFinish(success);
    });
  } else if (onFinish) {
    onFinish(false);
  }
  co_return;
}

}  // namespace Template
