// The soak's program: the bot plays LEVELS levels in a row, headless on the fixed clock, through
// the game's own screens and level flow (a won level goes on to the next, after the last to a
// drawn one; a lost level is played again), in one process. Every frame the SoakMonitor checks
// the invariants; at each level's end the memory is sampled. The first broken invariant ends the
// run with a line naming it, the level and the frame, and exit status 1; growth of the memory and
// levels that cannot end are said when seen and fail the run at its end. The memory judged is the
// resident memory at each level's end, or under the address sanitizer the heap in use at each
// scene's build: there the resident memory also holds the sanitizer's quarantine and allocator
// caches, which fill and settle over the first few hundred levels whatever the program does
// (scripts/soak judges the resident memory on a build without the sanitizers). The heap is read
// when a scene has just been built, before its first frame, and compared with the same scene's
// build after level 10: at a level's end it holds however many bodies, particles and sounds the
// fight happened to leave, a swing of a tenth of the heap from one level to the next.
//
// Usage: mergefront_soak LEVELS [--seed N] [--data DIR] [--profile DIR] [--curve-every N]
//                               [--growth PERCENT] [--break money|board|soldiers|objects]
// --break is the control: it breaks that invariant once, in the second level's fight, and the
// run must fail on it.

#include <CLI/CLI.hpp>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes the program holds allocated (GCC ships no header
// for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Process.h"
#include "framework/levels/SceneProgression.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/board/Cell.h"
#include "game/board/MovingObject.h"
#include "game/board/Table.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Detector.h"
#include "game/combat/Enemy.h"
#include "game/combat/WayPoint.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/Soldier.h"
#include "game/scenes/Game.h"
#include "game/scenes/LevelScene.h"
#include "tests/tools/soak/SoakMonitor.h"

namespace {

struct Options {
  int levels = 0;
  uint64_t seed = 1;
  std::string dataDir = "data";
  std::string profileDir;
  int curveEvery = 50;
  double growthPercent = 10.0;
  int growthFrom = 10;  // the level whose sample the later ones are compared with
  std::string breakKind;
};

// A level may take this much game time before the run counts it as stuck.
constexpr double kLevelSecondsCap = 900.0;

struct Memory {
  double rssMiB = 0.0;
  double peakMiB = 0.0;
  double heapMiB = -1.0;  // what the program holds allocated, where the sanitizer's allocator says
  double builtHeapMiB = -1.0;  // the same when the level's scene had just been built
};

Memory ReadMemory() {
  Memory m;
#if defined(__SANITIZE_ADDRESS__)
  // Resident memory also holds the sanitizer's quarantine of freed blocks and its records of
  // allocation stacks; the allocator's own count is the program's part alone.
  m.heapMiB = static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#endif
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kb = 0.0;
    if (key == "VmRSS:" && status >> kb) m.rssMiB = kb / 1024.0;
    if (key == "VmHWM:" && status >> kb) m.peakMiB = kb / 1024.0;
  }
  return m;
}

// The heap in use each time one scene is built, from its first build at or after level 10.
struct HeapAtBuild {
  double baseMiB = -1.0;
  int baseLevel = 0;
  double leastMiB = 0.0, mostMiB = 0.0;
  int builds = 0;
};

std::string HeapText(const Memory& m) {
  if (m.heapMiB < 0.0) return {};
  char text[80];
  std::snprintf(text, sizeof text, "  heap in use %6.1f MiB (%6.1f at its build)", m.heapMiB, m.builtHeapMiB);
  return text;
}

struct Sample {
  int level = 0;
  int buildIndex = 0;
  std::string outcome;
  Memory memory;
};

// Kept outside any scene on purpose by the control of the object count.
struct StrayObject : engine::Component {};

// The control: breaks one invariant, once, behind the game's back.
void Break(const std::string& kind, engine::Scene& scene) {
  if (kind == "money") {
    Template::MoneySystem::SetPlayerMoney(int64_t{Template::MoneySystem::PlayerMoney()} + 7);
  } else if (kind == "board") {
    game::Table* table = scene.FindObjectOfType<game::Table>();
    game::Cell* free = nullptr;
    game::MovingObject* piece = nullptr;
    for (int i = 0; table && i < table->cellsCountX; ++i)
      for (int j = 0; j < table->cellsCountY; ++j)
        if (game::Cell* c = table->CellAt(i, j)) {
          if (!c->MovingObject() && !free) free = c;
          if (c->MovingObject() && !piece) piece = c->MovingObject();
        }
    if (piece && free) piece->UpdateCell(free);
  } else if (kind == "soldiers") {
    // A waypoint marked taken with nobody there: an occupant gone without a trace.
    for (game::WayPoint* w : scene.FindObjectsOfType<game::WayPoint>())
      if (!w->IsBuisy()) {
        w->SetIsBuisy(true);
        return;
      }
  } else if (kind == "objects") {
    static StrayObject* stray = nullptr;  // never freed: it must be seen at the next load
    stray = new StrayObject;
    (void)stray;
  }
}

// What a level that does not end looks like: the screen, the money, the board and both sides.
std::string Situation(const engine::Scene& scene) {
  std::string s = "state " + std::to_string(static_cast<int>(Template::UIConteroller::CurrentState())) + ", money " +
                  std::to_string(Template::MoneySystem::PlayerMoney());
  if (game::Table* table = scene.FindObjectOfType<game::Table>()) {
    int pieces = 0;
    for (int i = 0; i < table->cellsCountX; ++i)
      for (int j = 0; j < table->cellsCountY; ++j)
        if (game::Cell* c = table->CellAt(i, j); c && c->MovingObject()) ++pieces;
    s += ", " + std::to_string(pieces) + " pieces on the board";
  }
  auto where = [](const game::Soldier* soldier) {
    const engine::Vector3 p = soldier->transform()->position();
    char text[64];
    std::snprintf(text, sizeof text, "at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return std::string(text);
  };
  auto sees = [](const game::Soldier* soldier) {
    const game::Detector* d = soldier->_detector.get();
    return std::string(d && d->update ? "looking" : "not looking") + (d && d->Enemy ? ", sees someone" : ", sees nobody");
  };
  if (auto* enemies = scene.FindObjectOfType<game::EnemySpawner>()) {
    s += ", " + std::to_string(enemies->Soldiers().size()) + " enemies alive after " +
         std::to_string(enemies->WavesBeaten()) + " waves";
    for (const engine::Ref<game::Soldier>& ref : enemies->Soldiers())
      if (auto* e = dynamic_cast<game::Enemy*>(ref.get()))
        s += " [enemy " + where(e) + (e->IsStopped() ? ", at cover" : ", walking") +
             (e->target ? " to '" + e->target->gameObject()->name() + "'" : std::string(", no waypoint")) + ", " +
             sees(e) + "]";
  }
  if (auto* defenders = scene.FindObjectOfType<game::DefenderSpawner>()) {
    int armed = 0;
    for (const engine::Ref<game::Soldier>& d : defenders->Soldiers())
      if (d && d->Hand() && d->Hand()->InHandItem()) ++armed;
    s += ", " + std::to_string(defenders->Soldiers().size()) + " defenders alive (" + std::to_string(armed) + " armed)";
    for (const engine::Ref<game::Soldier>& d : defenders->Soldiers())
      if (d) s += " [defender " + where(d.get()) + ", " + sees(d.get()) + "]";
  }
  return s;
}

// Ends a level that cannot end by itself as its enemies would: every defender falls.
void DefeatDefenders(const engine::Scene& scene) {
  auto* defenders = scene.FindObjectOfType<game::DefenderSpawner>();
  if (!defenders) return;
  const std::vector<engine::Ref<game::Soldier>> living = defenders->Soldiers();
  for (const engine::Ref<game::Soldier>& d : living)
    if (game::Soldier* s = d.get(); s && s->IsAlive() && s->health) s->health->UpdateHealth(1000000);
}

int Run(const Options& o) {
  engine::DataFolder::SetRoot(o.dataDir);
  game::Game::RegisterContent();
  engine::DataErrors dataErrors;
  auto data = std::make_shared<const game::GameData>(game::Game::LoadData(dataErrors));
  if (!dataErrors.ok()) {
    std::fprintf(stderr, "soak: the data in '%s' has faults:\n%s", o.dataDir.c_str(), dataErrors.ToString().c_str());
    return 2;
  }
  if (!o.profileDir.empty()) engine::Paths::SetProfileDir(o.profileDir);

  // Warnings and errors go to standard error and are counted; the game's info lines are dropped.
  int warnings = 0, errors = 0;
  engine::Log::SetSink([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Info) return;
    (e.level == engine::LogLevel::Error ? errors : warnings) += 1;
    std::fprintf(stderr, "soak: log %s: %s\n", engine::Log::LevelName(e.level), e.message.c_str());
  });

  engine::EngineOptions eo;
  eo.applicationName = "mergefront";
  eo.fixedClock = true;
  eo.seed = o.seed;
  eo.headless = true;
  engine::Engine engine(eo);
  engine::QuitOnSignals();
  // A new player: the tutorial, then level 1 on.
  engine::Preferences::DeleteAll();
  engine::SceneManager::SetBuildList(game::LevelScene::BuildList(data));
  if (std::string why; !Template::SceneProgression::CheckBuildList(engine::SceneManager::sceneCountInBuildSettings(), &why)) {
    std::fprintf(stderr, "soak: %s\n", why.c_str());
    return 2;
  }
  auto botMade = std::make_unique<game::AutoPlayer>(true, false);
  game::AutoPlayer& bot = *botMade;
  bot.screens().levels = o.levels;
  engine.AddSubsystem(std::move(botMade));
  auto monitorMade = std::make_unique<soak::SoakMonitor>();
  soak::SoakMonitor& monitor = *monitorMade;
  engine.AddSubsystem(std::move(monitorMade));

  const auto wallStart = std::chrono::steady_clock::now();
  std::vector<Sample> samples;
  monitor.levelInPlay = [&samples] { return static_cast<int>(samples.size()) + 1; };
  std::string grewAt;
  std::map<int, HeapAtBuild> heapAtBuild;
  double lastBuiltHeapMiB = -1.0;
  monitor.sceneBuilt = [&](const engine::Scene& scene) {
    const Memory m = ReadMemory();
    const int level = static_cast<int>(samples.size()) + 1;
    lastBuiltHeapMiB = m.heapMiB;
    if (m.heapMiB < 0.0 || level < o.growthFrom) return;
    HeapAtBuild& h = heapAtBuild[scene.buildIndex()];
    if (h.builds++ == 0) {
      h.baseMiB = h.leastMiB = h.mostMiB = m.heapMiB;
      h.baseLevel = level;
      return;
    }
    h.leastMiB = std::min(h.leastMiB, m.heapMiB);
    h.mostMiB = std::max(h.mostMiB, m.heapMiB);
    // Said at the end: the run goes on, so the whole curve is seen.
    if (grewAt.empty() && m.heapMiB > h.baseMiB * (1.0 + o.growthPercent / 100.0)) {
      char line[256];
      std::snprintf(line, sizeof line,
                    "soak: FAIL memory at level %d (build index %d), frame %lld: heap in use %.1f MiB at the scene's "
                    "build, more than %g%% above the %.1f MiB of its build at level %d  (resident %.1f MiB)",
                    level, scene.buildIndex(), static_cast<long long>(engine::Time::frameCount()), m.heapMiB,
                    o.growthPercent, h.baseMiB, h.baseLevel, m.rssMiB);
      grewAt = line;
      std::printf("%s (the run goes on)\n", grewAt.c_str());
    }
  };
  engine.LoadSceneNow(0);

  std::optional<std::string> failure;
  double levelStartedAt = 0.0;
  bool broken = false;
  std::vector<int> stuckLevels;
  std::string firstStuck;
  int stuckAtLevel = 0;
  int64_t fightFrames = 0;
  auto fail = [&](std::string line) {
    if (!failure) failure = std::move(line);
  };
  while (!failure && !engine.quitRequested() && !(bot.screens().done() && bot.outcomeShown())) {
    engine.Step();
    for (const soak::SeenFault& f : monitor.faults()) {
      char line[256];
      std::snprintf(line, sizeof line, "soak: FAIL %s at level %d (build index %d), frame %lld (%lld into the scene): ",
                    f.fault.invariant.c_str(), f.level, f.buildIndex, static_cast<long long>(f.frame),
                    static_cast<long long>(f.frameInScene));
      fail(line + f.fault.what);
      break;
    }
    if (!o.breakKind.empty() && !broken && samples.size() == 1 &&
        Template::UIConteroller::CurrentState() == Template::EUIState::Game && ++fightFrames == 300) {
      broken = true;
      Break(o.breakKind, engine.activeScene());
    }
    const auto& played = bot.screens().played();
    while (samples.size() < played.size()) {
      const game::LevelPlayed& l = played[samples.size()];
      samples.push_back({static_cast<int>(samples.size()) + 1, l.buildIndex, l.outcome, ReadMemory()});
      samples.back().memory.builtHeapMiB = lastBuiltHeapMiB;
      const Sample& s = samples.back();
      levelStartedAt = engine::Time::timeAsDouble();
      if (s.level == 1 || s.level == o.growthFrom || s.level % o.curveEvery == 0 || s.level == o.levels)
        std::printf("soak: level %5d  build index %d  %-4s  rss %7.1f MiB  peak %7.1f MiB%s\n", s.level, s.buildIndex,
                    s.outcome.c_str(), s.memory.rssMiB, s.memory.peakMiB, HeapText(s.memory).c_str());
      std::fflush(stdout);
      // Under the sanitizer the heap is judged at the scene builds instead (above).
      if (s.level > o.growthFrom && s.memory.heapMiB < 0.0) {
        const double base = samples[static_cast<size_t>(o.growthFrom - 1)].memory.rssMiB;
        // Said at the end: the run goes on, so the whole curve is seen.
        if (grewAt.empty() && s.memory.rssMiB > base * (1.0 + o.growthPercent / 100.0)) {
          char line[256];
          std::snprintf(line, sizeof line,
                        "soak: FAIL memory at level %d (build index %d), frame %lld: resident %.1f MiB, "
                        "more than %g%% above the %.1f MiB of level %d",
                        s.level, s.buildIndex, static_cast<long long>(engine::Time::frameCount()), s.memory.rssMiB,
                        o.growthPercent, base, o.growthFrom);
          grewAt = line;
          std::printf("%s (the run goes on)\n", grewAt.c_str());
        }
      }
    }
    if (!failure && engine::Time::timeAsDouble() - levelStartedAt > kLevelSecondsCap) {
      char line[200];
      std::snprintf(line, sizeof line, "at level %d (build index %d), frame %lld: no outcome in %.0f s of game time; ",
                    static_cast<int>(samples.size()) + 1, engine.activeScene().buildIndex(),
                    static_cast<long long>(engine::Time::frameCount()), kLevelSecondsCap);
      const std::string stuck = line + Situation(engine.activeScene());
      if (stuckAtLevel == static_cast<int>(samples.size()) + 1) {
        fail("soak: FAIL stuck " + stuck + " (even with its defenders defeated)");
      } else {
        // A level that cannot end is a fault of its own, said now and failing the run at its end;
        // its defenders are defeated, as the enemies would, so the lose screen restarts it and the
        // run goes on measuring.
        std::printf("soak: STUCK %s; its defenders are defeated\n", stuck.c_str());
        std::fflush(stdout);
        if (stuckLevels.empty()) firstStuck = stuck;
        stuckLevels.push_back(static_cast<int>(samples.size()) + 1);
        stuckAtLevel = static_cast<int>(samples.size()) + 1;
        DefeatDefenders(engine.activeScene());
        levelStartedAt = engine::Time::timeAsDouble();
      }
    }
  }
  bot.Finish();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const game::AutoPlayReport& r = bot.report();
  if (!failure && r.moneyEnd != r.ExpectedMoney())
    fail("soak: FAIL money over the run: the bot's tally says " + std::to_string(r.ExpectedMoney()) +
         ", the counter has " + std::to_string(r.moneyEnd));
  if (!failure && engine.quitRequested()) fail("soak: FAIL interrupted at level " + std::to_string(samples.size() + 1));

  int won = 0;
  for (const Sample& s : samples) won += s.outcome == "win";
  std::printf("soak: %zu levels played (%d won, %zu lost), %lld frames checked, %.1f game seconds, %.1f s wall\n",
              samples.size(), won, samples.size() - static_cast<size_t>(won),
              static_cast<long long>(monitor.framesChecked()), engine::Time::timeAsDouble(), wall);
  if (samples.size() >= static_cast<size_t>(o.growthFrom)) {
    const Memory& base = samples[static_cast<size_t>(o.growthFrom - 1)].memory;
    const Memory& last = samples.back().memory;
    std::printf("soak: resident memory %.1f MiB at level %d, %.1f MiB at level %zu (%+.1f%%), peak %.1f MiB\n",
                base.rssMiB, o.growthFrom, last.rssMiB, samples.size(), 100.0 * (last.rssMiB / base.rssMiB - 1.0),
                last.peakMiB);
    if (base.heapMiB > 0.0)
      std::printf("soak: heap in use at the levels' ends %.1f MiB at level %d, %.1f MiB at level %zu (%+.1f%%)\n",
                  base.heapMiB, o.growthFrom, last.heapMiB, samples.size(), 100.0 * (last.heapMiB / base.heapMiB - 1.0));
    for (const auto& [index, h] : heapAtBuild)
      std::printf("soak: heap in use when build index %d is built, the figure judged here (the resident memory holds "
                  "the sanitizer's own): %.1f MiB at level %d, %.1f..%.1f MiB over %d builds (most %+.1f%%)\n",
                  index, h.baseMiB, h.baseLevel, h.leastMiB, h.mostMiB, h.builds,
                  100.0 * (h.mostMiB / h.baseMiB - 1.0));
  } else if (!samples.empty()) {
    std::printf("soak: resident memory %.1f MiB at the end, peak %.1f MiB (growth is judged from level %d on)\n",
                samples.back().memory.rssMiB, samples.back().memory.peakMiB, o.growthFrom);
  }
  std::printf("soak: objects outside the scene at each of %lld loads: %lld\n",
              static_cast<long long>(monitor.objects().loads()), static_cast<long long>(monitor.objects().baseline()));
  for (const auto& [index, range] : monitor.objects().byBuildIndex())
    if (index >= 1)
      std::printf("soak: build index %d loads with %lld..%lld objects\n", index, static_cast<long long>(range.least),
                  static_cast<long long>(range.most));
  std::printf("soak: %d warnings, %d errors in the game's log; money at the end %d, as the bot's tally says: %s\n",
              warnings, errors, r.moneyEnd, r.moneyEnd == r.ExpectedMoney() ? "yes" : "no");
  std::fflush(stdout);
  engine::Log::SetSink(nullptr);
  if (failure) {
    std::printf("%s\n", failure->c_str());
    return 1;
  }
  if (!grewAt.empty()) std::printf("%s\n", grewAt.c_str());
  if (!stuckLevels.empty()) {
    std::string which;
    for (int l : stuckLevels) which += (which.empty() ? "" : ", ") + std::to_string(l);
    std::printf("soak: FAIL %zu levels had no outcome of their own (levels %s); the first %s\n", stuckLevels.size(),
                which.c_str(), firstStuck.c_str());
  }
  if (!grewAt.empty() || !stuckLevels.empty()) return 1;
  if (static_cast<int>(samples.size()) < o.levels) {
    std::printf("soak: FAIL only %zu of %d levels were played\n", samples.size(), o.levels);
    return 1;
  }
  std::printf("soak: ok\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App cli{"mergefront_soak: the bot plays LEVELS levels in a row with the invariants checked every frame"};
  cli.add_option("LEVELS", o.levels, "Levels to play")->required()->check(CLI::PositiveNumber);
  cli.add_option("--seed", o.seed, "Seed of the shared random source");
  cli.add_option("--data", o.dataDir, "Folder of the game's data files");
  cli.add_option("--profile", o.profileDir, "Profile folder (default: the XDG config folder); its preferences are deleted at the start");
  cli.add_option("--curve-every", o.curveEvery, "Print the memory every N levels")->check(CLI::PositiveNumber);
  cli.add_option("--growth", o.growthPercent, "The judged memory (resident at the levels' ends, or under the address sanitizer the heap in use at each scene's build) may grow this many percent above its figure at level 10");
  cli.add_option("--break", o.breakKind, "The control: break this invariant once, in the second level")
      ->check(CLI::IsMember({"money", "board", "soldiers", "objects"}));
  CLI11_PARSE(cli, argc, argv);
  return Run(o);
}
