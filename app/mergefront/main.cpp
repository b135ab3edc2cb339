// mergefront: the game. Opens a window where there is a display; runs headless otherwise.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/mergefront/Install.h"
#include "app/mergefront/LaunchOptions.h"
#include "app/mergefront/Scenes.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Engine.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Process.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshots.h"
#include "engine/render/backends/EglOffscreenBackend.h"
#include "engine/render/backends/GlfwWindowBackend.h"
#include "framework/analytics/AnalyticsService.h"
#include "game/autoplay/AutoPlayer.h"
#include "framework/levels/SceneProgression.h"
#include "game/scenes/Game.h"

namespace {

// The portrait size of the window and of headless screenshots, in pixels.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Headless screenshots at high quality are drawn multisampled: edges as smooth as a window's.
constexpr int kScreenshotSamples = 4;

// Start-up is measured from here: static initialisation, before main.
const auto g_processStart = std::chrono::steady_clock::now();

bool Finished(const app::LaunchOptions& o) {
  if (o.frames >= 0 && engine::Time::frameCount() >= o.frames) return true;
  if (o.seconds >= 0 && engine::Time::timeAsDouble() + 1e-9 >= o.seconds) return true;
  return false;
}

// Whether the next frame will be the run's last, so its picture can be the last screenshot. On
// the fixed clock the step is known (summed as the engine sums it); a window's is not.
bool NextStepIsLast(const app::LaunchOptions& o) {
  if (o.frames >= 0 && engine::Time::frameCount() + 1 >= o.frames) return true;
  if (o.seconds >= 0 && (o.headless || o.fixedClock)) {
    float step = static_cast<float>(1.0 / 60.0) * engine::Time::timeScale();
    if (engine::Time::timeAsDouble() + step + 1e-9 >= o.seconds) return true;
  }
  return false;
}

void AddRecordingFlags(CLI::App& cli, app::LaunchOptions& o) {
  cli.add_option("--record", o.recordDir, "Record the run: a numbered PNG per frame kept, in DIR");
  cli.add_option("--record-fps", o.recordFps, "Frames a second the recording keeps (default 15)")
      ->check(CLI::Range(1.0, 120.0));
}

void AddInstallFlags(CLI::App& cli, app::LaunchOptions& o) {
  cli.set_version_flag("--version", std::string("mergefront ") + app::Version());
  cli.add_option("--write-icon", o.iconFile, "Write the program's icon (256x256 PNG) to FILE and stop");
}

// The recording's folder is made before anything runs; false (said why) where it cannot be.
bool StartRecording(engine::Engine& engine, const app::LaunchOptions& o) {
  if (o.recordDir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(o.recordDir, ec);
  if (ec || !std::filesystem::is_directory(o.recordDir)) {
    std::cerr << "mergefront: the recording's folder '" << o.recordDir << "' cannot be made"
              << (ec ? ": " + ec.message() : std::string()) << "\n";
    return false;
  }
  engine.AddSubsystem(std::make_unique<engine::FrameRecorder>(o.recordDir, o.recordFps));
  return true;
}

// After the last frame: the bot's end, the run's lines and the report; the exit code.
int FinishRun(engine::Engine& engine, const app::LaunchOptions& o, game::AutoPlayer* bot,
              std::chrono::steady_clock::time_point wallStart, double firstFrameMs) {
  if (bot) {
    // A run that ended unforeseen (a window's clock) draws its last picture with one more frame.
    if (!bot->endCaptured() && !engine.quitRequested()) {
      bot->CaptureEnd();
      engine.Step();
    }
    bot->Finish();
  }
  // Written now: in the page the engine is never torn down, so nothing would write them later.
  engine::Preferences::Save();
  double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("mergefront: %lld frames, %.3f game seconds, %.1f wall ms\n",
              static_cast<long long>(engine::Time::frameCount()), engine::Time::timeAsDouble(), wallMs);
  if (firstFrameMs >= 0.0) std::printf("mergefront: the first frame of play ended %.1f ms after start\n", firstFrameMs);
  if (bot && !o.reportFile.empty()) {
    game::AutoPlayReport report = bot->report();
    report.seed = o.seed;
    report.wallSeconds = wallMs / 1000.0;
    std::ofstream out(o.reportFile);
    out << report.ToJson();
    if (!out) {
      std::cerr << "mergefront: could not write the report to '" << o.reportFile << "'\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::LaunchOptions o;
  CLI::App cli{"mergefront: buy pieces, merge them into better weapons and armor, arm your soldiers."};
  cli.add_flag("--headless", o.headless, "Run without a window (also the default without a display)");
  cli.add_flag("--fixed-clock", o.fixedClock,
               "Step the game by 1/60 s a frame whatever the wall clock (the default headless): a window's run "
               "then plays as a headless one with the same seed");
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play through the real pointer input");
  cli.add_option("--levels", o.levels, "With --autoplay: play N levels in a row through the screens (default 1)")
      ->check(CLI::PositiveNumber);
  bool passive = false;
  cli.add_flag("--passive", passive, "With --autoplay: the bot never throws to the soldiers (the level is lost)");
  cli.add_option("--seed", o.seed, "Seed of the shared random source (same seed, same run)");
  cli.add_option("--level", o.level, "Start at this build index")->check(CLI::NonNegativeNumber);
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", o.screenshotDir, "Write PNG frames of the moments that matter to DIR");
  cli.add_option("--report", o.reportFile, "Write a JSON summary of the run to FILE");
  cli.add_option("--data", o.dataDir, "Folder of the game's data files")->take_last();
  cli.add_option("--profile", o.profileDir, "Folder for preferences and saves (default: the XDG config folder)");
  cli.add_option("--analytics-url", o.analyticsUrl, "Also POST the analytics lines (JSON lines) to this http(s) address");
  cli.add_flag("--reset", o.reset, "Forget the preferences and saves of the profile before starting");
  cli.add_option("--scene", o.scene, "Start in a showcase scene: " + app::ShowcaseNames());
  cli.add_option("--quality", o.quality,
                 "Rendering quality: low (no multisampling, one-tap shadows) or high; by default low on a CPU "
                 "renderer, high on a GPU")
      ->check(CLI::IsMember({"auto", "low", "high"}));
  AddRecordingFlags(cli, o);
  AddInstallFlags(cli, o);
  CLI11_PARSE(cli, argc, argv);

  if (!o.iconFile.empty()) {
    std::string why;
    if (app::WriteIcon(o.iconFile, 256, &why)) return 0;
    std::cerr << "mergefront: the icon could not be written to '" << o.iconFile << "': " << why << "\n";
    return 1;
  }
  const bool dataGiven = !o.dataDir.empty();
  if (!dataGiven) o.dataDir = app::DefaultDataDir(app::ExecutableDir()).string();

  if (!o.profileDir.empty()) engine::Paths::SetProfileDir(o.profileDir);
  Template::AnalyticsService::SetPostAddress(o.analyticsUrl);
  const engine::RenderQualityLevel quality =
      engine::ParseRenderQualityLevel(o.quality).value_or(engine::RenderQualityLevel::Auto);

  if (!std::filesystem::is_directory(o.dataDir)) {
    std::cerr << "mergefront: there is no data folder '" << o.dataDir << "'";
    if (!dataGiven)
      std::cerr << " (nor installed data in " << app::InstalledDataDir(app::ExecutableDir()).string()
                << "); give one with --data";
    std::cerr << "\n";
    return 2;
  }
  // Every data file is read and checked before anything runs; one line per fault.
  engine::DataFolder::SetRoot(o.dataDir);
  game::Game::RegisterContent();
  engine::DataErrors dataErrors;
  auto data = std::make_shared<const game::GameData>(game::Game::LoadData(dataErrors));
  if (!dataErrors.ok()) {
    std::cerr << "mergefront: the data in '" << o.dataDir << "' has faults:\n" << dataErrors.ToString();
    return 2;
  }
  if (!o.headless && !engine::HasScreen()) {
    // Nobody can tap without a screen: the game plays itself, as with --autoplay.
    std::cout << "mergefront: no display found; running headless" << (o.autoplay ? "" : ", the bot playing") << "\n";
    o.headless = true;
    o.autoplay = true;
  }

  // A window where there is a display; else the offscreen renderer when screenshots are
  // wanted (drawing only the frames that are kept), else nothing is drawn at all.
  std::unique_ptr<engine::RenderBackend> backend;
  bool drawOnDemand = false;
  if (!o.headless) {
    std::string why;
    auto window = engine::GlfwWindowBackend::Create(kWidth, kHeight, "mergefront", &why, quality);
    if (window) {
      engine::Log::Info("Render quality: " + window->quality().Describe(window->device()));
      backend = std::move(window);
    } else {
      std::cout << "mergefront: no window could be opened (" << why << "); running headless\n";
      o.headless = true;
    }
  }
  if (o.headless && (!o.screenshotDir.empty() || !o.recordDir.empty())) {
    std::string why;
    auto offscreen = engine::EglOffscreenBackend::Create(kWidth, kHeight, kScreenshotSamples, &why, quality);
    drawOnDemand = true;
    if (offscreen) {
      engine::Log::Info("Render quality: " + offscreen->quality().Describe(offscreen->device()));
      backend = std::move(offscreen);
    } else {
      std::cerr << "mergefront: frames cannot be drawn without a display here: " << why << "\n";
    }
  }
  if (o.headless && o.frames < 0 && o.seconds < 0) {
    // A headless run always ends: with the bot once its levels are played (or after 15 minutes
    // of game time a level), otherwise after ten seconds.
    if (o.autoplay)
      o.seconds = 900.0 * o.levels;
    else
      o.frames = 600;
  }

  engine::EngineOptions eo;
  eo.applicationName = "mergefront";
  eo.fixedClock = o.headless || o.fixedClock;
  eo.seed = o.seed;
  eo.headless = o.headless;
  eo.screenshotDir = o.screenshotDir;
  engine::Engine engine(eo);
  // Ctrl-C or a kill ends the run as closing the window does: the preferences are written.
  engine::QuitOnSignals();
  if (o.reset) engine::Preferences::DeleteAll();
  auto& render = engine.Get<engine::RenderSystem>();
  render.SetBackend(std::move(backend));
  render.SetDrawOnDemand(drawOnDemand);
  if (!StartRecording(engine, o)) return 2;
  app::RegisterBuildList(data);
  if (std::string why; !Template::SceneProgression::CheckBuildList(engine::SceneManager::sceneCountInBuildSettings(), &why)) {
    std::cerr << "mergefront: " << why << "\n";
    return 2;
  }
  if (o.level >= engine::SceneManager::sceneCountInBuildSettings()) {
    std::cerr << "mergefront: there is no build index " << o.level << "; the build list has "
              << engine::SceneManager::sceneCountInBuildSettings() << " scenes\n";
    return 2;
  }
  // The bot plays with --autoplay; for a report or screenshots alone it only watches.
  game::AutoPlayer* bot = nullptr;
  if (o.autoplay || !o.reportFile.empty() || !o.screenshotDir.empty()) {
    auto made = std::make_unique<game::AutoPlayer>(o.autoplay, passive);
    made->screens().levels = o.levels;
    bot = made.get();
    engine.AddSubsystem(std::move(made));
  }

  if (!o.scene.empty()) {
    std::optional<engine::SceneEntry> entry = app::FindShowcase(o.scene, o.autoplay);
    if (!entry) {
      std::cerr << "mergefront: no scene named '" << o.scene << "'; known: " << app::ShowcaseNames() << "\n";
      return 2;
    }
    engine.LoadSceneNow(*entry);
  } else {
    engine.LoadSceneNow(o.level >= 0 ? o.level : 0);
  }

  auto wallStart = std::chrono::steady_clock::now();
  // Start-up: when the first frame of the scene the player plays in (past the first scene, which
  // only hands over to a level) ended.
  const int startScene = engine.activeScene().buildIndex();
  double firstFrameMs = -1.0;
  // With the bot, the run ends once the outcome of its last level has been shown.
  size_t printed = 0;
  auto botDone = [&] { return bot && o.autoplay && bot->screens().done() && bot->outcomeShown(); };
  // One frame; false once the run is over. The frame loop (FrameLoop.h) calls it: a loop here
  // on the desktop, the browser's animation frames in the page.
  auto frame = [&] {
    if (engine.quitRequested() || Finished(o) || botDone()) return false;
    if (bot && NextStepIsLast(o)) bot->CaptureEnd();
    const bool playing = startScene != 0 || engine.activeScene().buildIndex() != startScene;
    engine.Step();
    if (firstFrameMs < 0.0 && playing) {
      firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart).count();
      engine::TellPage("first-frame");
    }
    if (!bot) return true;
    for (; printed < bot->screens().played().size(); ++printed)
      std::printf("mergefront: %s\n", game::ScreenPilot::ProgressLine(bot->screens().played()[printed]).c_str());
    std::fflush(stdout);
    return true;
  };
  return engine::RunFrameLoop(frame, [&] { return FinishRun(engine, o, bot, wallStart, firstFrameMs); });
}
