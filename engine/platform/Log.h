#pragma once
// The engine's log: info, warning and error lines. Sinks can be swapped, so tests capture them.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Logs a caught exception as an error: its type, its message and the stack at the catch site
  // (exceptions carry no trace of their own). Call it from inside the catch block.
  static void Exception(const std::exception_ptr& error, std::string_view context = {});

  // Replaces the sink and returns the previous one. An empty sink restores standard error.
  static Sink SetSink(Sink sink);

  static const char* LevelName(LogLevel level);
};

// Text of the current stack, one frame a line; used by Log::Exception.
std::string CurrentStackTrace(int skipFrames = 0);

// Collects every line logged while it lives (and still forwards nothing elsewhere).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return _entries; }
  int Count(LogLevel level) const;
  // Number of lines of that level whose text contains the fragment.
  int Count(LogLevel level, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { _entries.clear(); }

 private:
  std::vector<LogEntry> _entries;
  Log::Sink _previous;
};

// Programmer errors: on in every build, turned into test failures by the test world.
using AssertHandler = void (*)(const char* expression, const char* message, const char* file, int line);
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expression, const char* message, const char* file, int line);

}  // namespace engine

#define MF_ASSERT(cond, message) \
  ((cond) ? (void)0 : ::engine::AssertFailed(#cond, message, __FILE__, __LINE__))
