#pragma once
// Where one analytics stream goes: JSON lines appended to a file, and optionally the same lines
// POSTed to an HTTP address. One line per event:
//   {"session":"9f0c...","seq":3,"t":12.345,"stream":"events","event":"level_finish",
//    "params":{"level_number":1,"result":"complete","time":42}}
// `t` is seconds on the monotonic clock since the session began; `seq` counts the stream's lines.
//
// The frame thread only formats lines into a buffer (Add) and hands the buffer over (Send), which
// takes a lock for a swap and never waits for the disk or the network. A file worker appends and
// flushes each batch to disk, then passes it to a post worker when an address is set. The file
// copy comes first and does not wait for the network: a dead or slow endpoint delays only the
// post, whose unsent lines are kept (up to a bound) and retried with the next batch. Destruction
// writes everything handed over to the file, gives a post in flight a short grace, and joins.
// Without threads (the page) Send writes the batch to the file itself and nothing is posted.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/analytics/AnalyticsEvent.h"

namespace Template {

struct AnalyticsSinkOptions {
  std::string stream;               // the "stream" of each line ("events", "progression")
  std::filesystem::path file;       // appended to; its folder is made on first write
  std::string sessionId;            // the "session" of each line
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();  // t = 0
  std::string endpoint;             // empty: no HTTP; else an http or https address
  int connectTimeoutMs = 2000;
  int postTimeoutMs = 5000;
  int shutdownGraceMs = 1000;       // how long destruction lets a post in flight go on
  size_t maxUnposted = 10000;       // lines kept for a later post; older ones are dropped beyond
};

class AnalyticsSink {
 public:
  struct Stats {
    uint64_t written = 0;         // lines in the file
    uint64_t posted = 0;          // lines the endpoint accepted (2xx)
    uint64_t postFailures = 0;    // posts that failed (no connection, timeout, not 2xx)
    uint64_t droppedUnposted = 0; // lines given up for HTTP (still in the file)
    uint64_t writeFailures = 0;   // file writes that failed (their lines are retried)
  };

  explicit AnalyticsSink(AnalyticsSinkOptions options);
  ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  // Frame thread: formats one line into the buffer.
  void Add(std::string_view event, const AnalyticsParams& params = {});
  // Frame thread: hands the buffer to the workers ("send the buffered events now").
  void Send();
  size_t buffered() const { return _buffer.size(); }

  // Blocks until every line sent so far is in the file.
  void WaitWritten();
  // Blocks until every line sent so far is in the file and, with an endpoint, has been posted
  // or has failed to post once.
  void WaitIdle();

  Stats stats() const;
  const AnalyticsSinkOptions& options() const { return _options; }

  // The line Add would make, for tests and tools.
  static std::string FormatLine(const AnalyticsSinkOptions& options, uint64_t seq, double seconds,
                                std::string_view event, const AnalyticsParams& params);

 private:
  void FileLoop();
  void PostLoop();
  // Without threads (engine::Threads): the file worker's turn, on the caller's thread. `last`
  // gives up lines that cannot be written instead of keeping them for the next turn.
  void WriteHere(bool last);
  // A batch that could not be written (the lock held): given up, or kept in front of the lines
  // sent meanwhile; the warning is logged once a failing run. `retry` says when it is tried again.
  void WriteFailed(std::vector<std::string>& batch, const std::string& error, bool giveUp, const char* retry);
  bool AppendToFile(const std::vector<std::string>& lines, std::string& error);

  const AnalyticsSinkOptions _options;
  std::vector<std::string> _buffer;  // frame thread only
  uint64_t _seq = 0;                 // frame thread only

  mutable std::mutex _mutex;
  std::condition_variable _wake;     // work for either worker, or stop
  std::condition_variable _idle;     // progress for the waiters
  std::vector<std::string> _toWrite;
  std::deque<std::string> _toPost;
  bool _fileBusy = false;
  bool _postBusy = false;
  bool _stopping = false;
  bool _fileDone = false;
  std::chrono::steady_clock::time_point _stopDeadline{};
  Stats _stats;
  int _fd = -1;  // file worker only
  bool _postDisabled = false;  // an endpoint this build cannot post to (no threads, no HTTP)
  bool _writeFailing = false;  // writes are failing: their warning is logged once a run (under _mutex)

  std::thread _fileThread;
  std::thread _postThread;
};

}  // namespace Template
