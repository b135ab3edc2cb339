/*
 * Calls the static resets of several framework modules in turn, then hands the analytics service
 * an empty post address. Nothing is caught here, so a reset that throws would leave the ones after
 * it undone.
 */
#include "framework/process/ProcessState.h"

#include "framework/analytics/AnalyticsService.h"
#include "framework/analytics/ProgressionAnalyticsProvider.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/SceneProgression.h"
#include "framework/monetization/AdsSystem.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/pools/PoolRegistry.h"
#include "framework/ui/UIConteroller.h"

namespace Template {

void ResetProcessState() {
  MonoDI::ResetProcessState();
  UIConteroller::ResetProcessState();
  MoneySystem::ResetProcessState();
  PoolRegistry::ForceClearAll();
  AdsSystem::ResetProcessState();
  ProgressionAnalyticsProvider::ResetProcessState();
  SceneProgression::ResetProcessState();
  AnalyticsService::SetPostAddress({});
}

}  // namespace Template
