/*
 * Checks the analytics layers from the handler down to the lines on disk. The handler tests put
 * recording providers behind it and compare the exact sequence of calls that gets through its
 * end-of-level guard. The provider tests call a provider directly, wait for the service's sink to
 * write, and parse the resulting file line by line. The remaining tests check the logged text and
 * the format of a single line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "framework/analytics/AnalyticsHandler.h"
#include "framework/analytics/AnalyticsService.h"
#include "framework/analytics/LoggerAnalytics.h"
#include "framework/analytics/ProgressionAnalyticsProvider.h"
#include "framework/analytics/QuillonAnalytics.h"
#include "tests/support/FrameworkWorld.h"

using Template::AnalyticsHandler;
using Template::AnalyticsService;

namespace {

// Records every call as one word, with the provider's name.
class Recorder : public Template::IAnalytics {
 public:
  // The vector is borrowed. Recorders that share one leave a single list, which shows the order in
  // which the handler calls its providers.
  Recorder(std::string name, std::vector<std::string>* calls) : _name(std::move(name)), _calls(calls) {}
  void CustomEvent(const std::string& id) override { Add("custom " + id); }
  void LevelStart(int i) override { Add("start " + std::to_string(i)); }
  void LevelFinish(int i, int s) override { Add("finish " + std::to_string(i) + " " + std::to_string(s)); }
  void FailLevel(int i, int s) override { Add("fail " + std::to_string(i) + " " + std::to_string(s)); }
  void Restart(int i, int s) override { Add("restart " + std::to_string(i) + " " + std::to_string(s)); }

 private:
  void Add(const std::string& what) { _calls->push_back(_name + ": " + what); }
  std::string _name;
  std::vector<std::string>* _calls;
};

// Ordered, so that a check of a line sees its keys as written.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
  // Returns an empty list if the file can't be read. A line that is not valid JSON, an empty one
  // included, makes parse throw, which fails the test.
  std::vector<nlohmann::ordered_json> lines;
  std::string text;
  if (!engine::ReadWholeFile(file, text)) return lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // The last line counts even without a newline: in "{}\n{}" the lines end at 2 and 5, and at
    // then becomes 6, which ends the loop.
    if (end == std::string::npos) end = text.size();
    lines.push_back(nlohmann::ordered_json::parse(text.substr(at, end - at)));
    at = end + 1;
  }
  return lines;
}

class AnalyticsHandlerTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  std::vector<std::string> calls;
  // Needs world to be built already, so it must stay below it.
  AnalyticsHandler* handler = world.Create("System")->AddComponent<AnalyticsHandler>();

  // Installs the factory before OnInit, so that the handler starts with two recorders, "a" and
  // "b", instead of its default provider.
  void UseRecorders() {
    handler->makeProviders = [this] {
      return AnalyticsHandler::Providers{std::make_shared<Recorder>("a", &calls), std::make_shared<Recorder>("b", &calls)};
    };
    handler->OnInit();
  }
};

}  // namespace

// Both starts reach both providers. The restart is the first end event, so the finish and the fail
// after it leave no entry, and neither does the custom event.
TEST_F(AnalyticsHandlerTest, OnlyTheFirstEndOfLevelEventOfAScenePassesAndStartsAreNotLimited) {
  UseRecorders();
  handler->LevelStart(3);
  handler->LevelStart(3);
  handler->Restart(3, 12);
  handler->LevelFinish(3, 13);
  handler->LevelFail(3, 14);
  handler->CustomEvent("ignored");
  EXPECT_EQ(calls, (std::vector<std::string>{"a: start 3", "b: start 3", "a: start 3", "b: start 3", "a: restart 3 12",
                                             "b: restart 3 12"}));

  // A new scene's initialisation opens the guard again.
  calls.clear();
  // This time the fail comes first and the finish is dropped: what counts is the order of arrival,
  // not the kind of end event.
  handler->OnInit();
  handler->LevelFail(4, 5);
  handler->LevelFinish(4, 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"a: fail 4 5", "b: fail 4 5"}));
}

TEST_F(AnalyticsHandlerTest, TheDefaultProviderIsTheNamedEventOneAndAnEmptyListStillSetsTheGuard) {
  handler->OnInit();
  ASSERT_EQ(handler->providers().size(), 1u);
  EXPECT_NE(dynamic_cast<Template::QuillonAnalytics*>(handler->providers()[0].get()), nullptr);

  // With no providers the finish goes nowhere, yet it still marks the transition as sent; OnInit
  // had cleared that mark.
  handler->makeProviders = [] { return AnalyticsHandler::Providers{}; };
  handler->OnInit();
  EXPECT_FALSE(handler->wasSentTransition());
  handler->LevelFinish(1, 1);
  EXPECT_TRUE(handler->wasSentTransition());
}

// Five calls give four lines, because LevelStart logs nothing. The capture is created before the
// logger is used so that it sees every message.
TEST(LoggerAnalyticsTest, WritesTheColouredLines) {
  engine::LogCapture log;
  Template::LoggerAnalytics logger;
  logger.LevelStart(1);
  logger.LevelFinish(3, 42);
  logger.FailLevel(4, 0);
  logger.Restart(5, 7);
  logger.CustomEvent("tap");
  std::vector<std::string> lines;
  for (const auto& e : log.entries()) lines.push_back(e.message);
  EXPECT_EQ(lines, (std::vector<std::string>{"<color=red>LevelFinish_3: 42 seconds</color>",
                                             "<color=red>FailLevel_4: 0 seconds</color>",
                                             "<color=red>Restart_5: 7 seconds</color>", "<color=red>Custom_tap</color>"}));
}

// The six calls give six lines. Restart has no event name of its own: it is written as
// level_finish with the result "fail", the same shape as FailLevel, so the two differ here just in
// their time.
TEST(NamedEventProviderTest, WritesEachEventAsAJsonLineOfTheSessionAndARestartAsAFailedLevel) {
  mftest::FrameworkWorld world;
  AnalyticsService* service = AnalyticsService::Current();
  ASSERT_NE(service, nullptr);
  Template::QuillonAnalytics provider;
  provider.LevelStart(1);
  provider.LevelFinish(1, 42);
  provider.LevelStart(2);
  provider.Restart(2, 7);
  provider.FailLevel(2, 9);
  provider.CustomEvent("shop_open");
  EXPECT_EQ(service->Named().buffered(), 0u) << "every event is followed by a send";
  // An empty buffer shows only that the events were handed over; the file may be read once they
  // are written.
  service->Named().WaitWritten();

  auto lines = ReadLines(world.profile() / AnalyticsService::NamedFile);
  ASSERT_EQ(lines.size(), 6u);
  const char* expected[] = {
      R"({"level_number":1})",
      R"({"level_number":1,"result":"complete","time":42})",
      R"({"level_number":2})",
      R"({"level_number":2,"result":"fail","time":7})",
      R"({"level_number":2,"result":"fail","time":9})",
      R"({})",
  };
  const char* names[] = {"level_start", "level_finish", "level_start", "level_finish", "level_finish", "shop_open"};
  // Starts below zero so that the first line passes the same not-earlier check as the others.
  double lastT = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i]["event"], names[i]);
    // The ordered JSON type keeps keys as they stand in the file, so comparing the dump also
    // checks the order of the parameters.
    EXPECT_EQ(lines[i]["params"].dump(), expected[i]);
    EXPECT_EQ(lines[i]["session"], service->sessionId());
    // Sequence numbers start at 1 while i starts at 0.
    EXPECT_EQ(lines[i]["seq"], i + 1);
    EXPECT_EQ(lines[i]["stream"], "events");
    EXPECT_GE(lines[i]["t"].get<double>(), lastT);
    lastT = lines[i]["t"].get<double>();
  }
  EXPECT_EQ(service->sessionId().size(), 32u);
}

// Formats one line without a sink or a file. The time 1.23456 is rounded to three decimals, 1.235,
// and the quote and the line break in the text come out as escapes, so the record stays on one
// line.
TEST(NamedEventProviderTest, ParametersKeepTheirOrderAndTextsAreEscaped) {
  Template::AnalyticsSinkOptions o;
  o.sessionId = "s";
  o.stream = "events";
  std::string line = Template::AnalyticsSink::FormatLine(
      o, 4, 1.23456, "level_finish", {{"level_number", 2}, {"result", std::string("a\"b\n")}, {"time", 3}});
  EXPECT_EQ(line,
            R"({"session":"s","seq":4,"t":1.235,"stream":"events","event":"level_finish",)"
            R"("params":{"level_number":2,"result":"a\"b\n","time":3}})");
}

TEST(ProgressionProviderTest, SetsUpItsServiceOnceAndNamesLevelsInFourDigits) {
  mftest::FrameworkWorld world;
  AnalyticsService* service = AnalyticsService::Current();
  // The set-up flag belongs to the process, not to a provider, so it is cleared before the first
  // provider is built; otherwise an earlier test could have used up the one initialisation.
  Template::ProgressionAnalyticsProvider::ResetProcessState();
  Template::ProgressionAnalyticsProvider first;
  Template::ProgressionAnalyticsProvider second;
  EXPECT_EQ(service->progressionInitCount(), 1);
  EXPECT_TRUE(Template::ProgressionAnalyticsProvider::WasInit());

  first.LevelStart(7);
  // Four digits is a minimum width: 7 becomes "0007", while 12345 is written in full.
  second.LevelFinish(12345, 30);
  // One restart writes two lines, a design event and then a failed progression, so the five calls
  // give six lines.
  first.Restart(3, 4);
  first.FailLevel(3, 4);
  first.CustomEvent("tutorial_done");
  service->Progression().WaitWritten();

  auto lines = ReadLines(world.profile() / AnalyticsService::ProgressionFile);
  std::vector<std::string> seen;
  for (const auto& l : lines) seen.push_back(l["event"].get<std::string>() + " " + l["params"].dump());
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"(progression {"status":"start","name":"0007"})",
                      R"(progression {"status":"complete","name":"12345"})",
                      R"(design {"name":"Restart_0003"})",
                      R"(progression {"status":"fail","name":"0003"})",
                      R"(progression {"status":"fail","name":"0003"})",
                      R"(design {"name":"tutorial_done"})",
                  }));
  EXPECT_TRUE(std::filesystem::exists(world.profile() / AnalyticsService::NamedFile) == false)
      << "the named stream is a file of its own";
}
