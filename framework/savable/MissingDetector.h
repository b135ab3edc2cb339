#pragma once
// Notices gaps of more than one second of wall-clock time between two of its per-frame updates,
// within a run or across runs, by keeping the moment of its last update in a savable store (the
// long table, under its id). Saving that moment every frame keeps the store's worker writing
// about every 100 ms while a detector runs.

#include <cstdint>
#include <vector>

#include "framework/runtime/IUpdater.h"
#include "framework/savable/LocalMoment.h"

namespace Template {

class IMissingHandler;
class SavableAPI;
class TimeService;

class MissingDetector final : public IUpdater {
 public:
  // Registers itself with `timeService`. The store and the time service must outlive it.
  MissingDetector(SavableAPI& savableApi, TimeService& timeService, std::uint16_t saveId,
                  LocalClock clock = &LocalMoment::Now);
  // Unregisters, so the time service never calls a detector that is gone.
  ~MissingDetector() override;
  MissingDetector(const MissingDetector&) = delete;
  MissingDetector& operator=(const MissingDetector&) = delete;

  // Handlers are called in the order registered; they must outlive their registration.
  void Register(IMissingHandler* handler);
  // Removes the first registration of the handler, if any.
  void UnRegister(IMissingHandler* handler);

  // The step is not used: the gap is measured on the wall clock.
  void OnUpdate(float& deltaTime) override;

 private:
  void FireMissingEvent(double secondsMissing);

  SavableAPI& _savableApi;
  TimeService& _timeService;
  std::uint16_t _id;
  LocalClock _clock;
  std::vector<IMissingHandler*> _list;
};

}  // namespace Template
