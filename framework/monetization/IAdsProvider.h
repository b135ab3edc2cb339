#pragma once
// An ad network behind the ads facade. ShowAds reports, on the main thread and once per shown
// ad, whether the ad was watched to the end.

#include <functional>

namespace Template {

class IAdsProvider {
 public:
  using OnFinish = std::function<void(bool success)>;
  virtual ~IAdsProvider() = default;
  virtual void Init() = 0;
  virtual bool IsAvailable() = 0;
  virtual void ShowAds(OnFinish onFinish) = 0;
};

}  // namespace Template
