/*
 * Drives the analytics sink against a real temporary file and a loopback HTTP server, checking
 * that events are buffered until a send, then appended to the file and posted to the endpoint. The
 * file and the network are checked separately: a dead, refusing or hanging endpoint must cost
 * neither a line on disk nor time on the calling thread. Sink work may finish on another thread,
 * so tests call WaitWritten before looking at the file and WaitIdle before looking at posts. The
 * last two tests cover how the service picks its endpoint and how the sink behaves when threads
 * are switched off.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "engine/platform/Paths.h"
#include "framework/analytics/AnalyticsService.h"
#include "framework/analytics/AnalyticsSink.h"
#include "tests/framework/analytics/LoopbackServer.h"
#include "tests/support/FrameworkWorld.h"

using Template::AnalyticsSink;
using Template::AnalyticsSinkOptions;

namespace {

class AnalyticsSinkTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;  // a temporary folder and the log captured
  // Must stay declared after world: members are initialised in declaration order and this path is
  // built from world.profile().
  std::filesystem::path file = world.profile() / "analytics" / "test.jsonl";

  std::unique_ptr<AnalyticsSink> Make(const std::string& endpoint) {
    AnalyticsSinkOptions o;
    o.stream = "test";
    o.file = file;
    o.sessionId = "session";
    o.endpoint = endpoint;
    o.connectTimeoutMs = 1000;
    // Longer than the 10 s limit in MustNotBlock, so a call that waited for a held post would be
    // caught instead of timing out in time to pass.
    o.postTimeoutMs = 30000;
    o.shutdownGraceMs = 100;
    return std::make_unique<AnalyticsSink>(std::move(o));
  }

  std::string FileText() {
    std::string text;
    engine::ReadWholeFile(file, text);
    return text;
  }

  // Counts newline characters, so a last line without its terminator is not counted.
  static size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

  // Runs `step` on another thread and fails the test if it does not return within 10 s: the
  // frame-thread calls must never wait for the network.
  template <class F>
  static void MustNotBlock(F step) {
    // The future of std::async joins its thread when destroyed, so the step has ended once this
    // returns and may capture the test's locals by reference.
    auto done = std::async(std::launch::async, step);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "a frame-thread call blocked";
  }
};

}  // namespace

TEST_F(AnalyticsSinkTest, NothingReachesTheFileBeforeASendAndEverySendIsAppended) {
  auto sink = Make("");
  sink->Add("a", {{"n", 1}});
  sink->Add("b");
  // Lets any pending write finish first, so the missing file below is due to the missing Send and
  // not to a slow writer.
  sink->WaitWritten();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(sink->buffered(), 2u);
  sink->Send();
  sink->Add("c");
  sink->Send();
  sink->WaitWritten();
  std::string text = FileText();
  EXPECT_EQ(Lines(text), 3u);
  EXPECT_LT(text.find("\"event\":\"a\""), text.find("\"event\":\"b\""));
  EXPECT_LT(text.find("\"event\":\"b\""), text.find("\"event\":\"c\""));
  EXPECT_EQ(sink->stats().written, 3u);

  // A later run appends to the same file.
  sink.reset();
  auto again = Make("");
  again->Add("d");
  again.reset();  // destruction sends and writes what is left
  EXPECT_EQ(Lines(FileText()), 4u);
}

TEST_F(AnalyticsSinkTest, PostsTheSameLinesAsTheFile) {
  mftest::LoopbackServer server;
  auto sink = Make(server.url());
  sink->Add("level_start", {{"level_number", 1}});
  sink->Send();
  // Finishes the first post before the second event is added, so each Send gives its own request.
  sink->WaitIdle();
  sink->Add("level_finish", {{"level_number", 1}, {"result", std::string("complete")}, {"time", 5}});
  sink->Send();
  sink->WaitIdle();

  ASSERT_TRUE(server.WaitForRequests(2));
  auto bodies = server.bodies();
  EXPECT_EQ(bodies[0] + bodies[1], FileText());
  EXPECT_NE(server.requestHeads()[0].find("POST /collect"), std::string::npos);
  EXPECT_NE(server.requestHeads()[0].find("application/x-ndjson"), std::string::npos);
  EXPECT_EQ(sink->stats().posted, 2u);
  EXPECT_EQ(sink->stats().postFailures, 0u);
}

TEST_F(AnalyticsSinkTest, ADeadEndpointKeepsTheFileCopyAndWarnsOnce) {
  auto sink = Make(mftest::LoopbackServer::DeadUrl());
  for (int i = 0; i < 3; ++i) {
    MustNotBlock([&] {
      sink->Add("e", {{"i", i}});
      sink->Send();
    });
    // Kept outside MustNotBlock because this wait is allowed to last as long as the connection
    // attempt.
    sink->WaitIdle();
  }
  EXPECT_EQ(Lines(FileText()), 3u);
  EXPECT_EQ(sink->stats().written, 3u);
  EXPECT_EQ(sink->stats().posted, 0u);
  // Counts attempts: three rounds, each run to idle, give 3.
  EXPECT_EQ(sink->stats().postFailures, 3u);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "failed"), 1) << "one warning per failing streak";
}

TEST_F(AnalyticsSinkTest, ARefusedPostIsRetriedWithTheNextEventsInOrder) {
  mftest::LoopbackServer server;
  server.SetStatus(503);
  auto sink = Make(server.url());
  sink->Add("first");
  sink->Send();
  sink->WaitIdle();
  EXPECT_EQ(sink->stats().postFailures, 1u);

  server.SetStatus(200);
  sink->Add("second");
  sink->Send();
  sink->WaitIdle();
  ASSERT_TRUE(server.WaitForRequests(2));
  // The file holds the first line once although it was sent twice: a retry posts again but does
  // not append again.
  EXPECT_EQ(server.bodies()[1], FileText()) << "the retry carries the refused line and the new one";
  // Counts lines, not requests: the single accepted request carried two.
  EXPECT_EQ(sink->stats().posted, 2u);
}

TEST_F(AnalyticsSinkTest, ASlowEndpointDelaysNeitherTheFrameNorTheFileCopy) {
  mftest::LoopbackServer server;
  server.Hold();
  auto sink = Make(server.url());
  MustNotBlock([&] {
    sink->Add("one");
    sink->Send();
  });
  // Without this wait both events could leave in one request, and the second Send would not meet a
  // post in flight.
  ASSERT_TRUE(server.WaitForRequests(1));  // the post is now in flight, unanswered
  MustNotBlock([&] {
    sink->Add("two");
    sink->Send();
  });
  // WaitIdle would not do here, as the first post cannot finish until the server is released.
  sink->WaitWritten();
  EXPECT_EQ(Lines(FileText()), 2u) << "both lines are on disk while the first post still waits";
  EXPECT_EQ(sink->stats().posted, 0u);

  server.Release();
  sink->WaitIdle();
  ASSERT_TRUE(server.WaitForRequests(2));
  EXPECT_EQ(server.bodies()[0] + server.bodies()[1], FileText());
}

TEST_F(AnalyticsSinkTest, ShuttingDownDuringAHangingPostKeepsEveryLineInTheFile) {
  mftest::LoopbackServer server;
  server.Hold();
  auto sink = Make(server.url());
  sink->Add("one");
  sink->Send();
  ASSERT_TRUE(server.WaitForRequests(1));
  sink->Add("two");  // buffered only: destruction sends it
  // The server still holds its answer, so the sink has to give up after its 100 ms grace period
  // and not after the 30 s post timeout.
  MustNotBlock([&] { sink.reset(); });
  EXPECT_EQ(Lines(FileText()), 2u);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "not posted before shutdown"), 1);
}

TEST(AnalyticsServiceTest, TakesThePostAddressTheProgramSetAndRefusesAnUnsafeOne) {
  mftest::LoopbackServer server;
  {
    mftest::FrameworkWorld world;  // resets the address: set it after
    Template::AnalyticsService::SetPostAddress(server.url());
    auto* service = Template::AnalyticsService::Current();
    EXPECT_EQ(service->endpoint(), server.url());
    service->DesignEvent("hello");
    service->Progression().WaitIdle();
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_NE(server.bodies()[0].find("\"name\":\"hello\""), std::string::npos);
  }
  {
    mftest::FrameworkWorld world;
    Template::AnalyticsService::SetPostAddress("file:///etc/passwd");
    EXPECT_EQ(Template::AnalyticsService::Current()->endpoint(), "");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "is refused"), 1);
  }
  EXPECT_EQ(Template::AnalyticsService::PostAddress(), "") << "the world's end resets it";
}

// Without threads (the page) each Send appends its lines before it returns, and an endpoint is
// refused with a warning: the file still gets every line.
TEST_F(AnalyticsSinkTest, WithoutThreadsSendWritesAtOnceAndNothingIsPosted) {
  // Set before Make, since the warning is expected as soon as the sink is constructed.
  engine::Threads::SetAvailable(false);
  {
    auto sink = Make("http://127.0.0.1:9/");
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "posts nothing"), 1);
    sink->Add("a");
    sink->Send();
    // Read without WaitWritten on purpose; a wait would hide a write that came late.
    EXPECT_EQ(Lines(FileText()), 1u) << "written by Send itself";
    sink->Add("b");
    sink->Add("c");
    sink->Send();
    sink->WaitIdle();
    EXPECT_EQ(Lines(FileText()), 3u);
    sink->Add("d");  // buffered only: the destructor sends it
    EXPECT_EQ(sink->stats().written, 3u);
    EXPECT_EQ(sink->stats().posted, 0u);
  }
  EXPECT_EQ(Lines(FileText()), 4u);
  // The switch is global, so later tests need it restored. The checks above are EXPECT and not
  // ASSERT, so a failing one does not return before this line.
  engine::Threads::SetAvailable(true);
}
