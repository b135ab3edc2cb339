#pragma once
// Always has an ad and reports it watched at once: rewarded features work without a network.

#include "framework/monetization/IAdsProvider.h"

namespace Template {

class FakeAdsProvider : public IAdsProvider {
 public:
  void Init() override {}
  bool IsAvailable() override { return true; }
  void ShowAds(OnFinish onFinish) override {
    if (onFinish) onFinish(true);
  }
};

}  // namespace Template
