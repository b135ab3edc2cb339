/*
 * Sends log lines to one replaceable sink, or to standard error when the sink is empty, and turns
 * failed assertions into a handler call followed by an abort. Info, Warning, Error and Exception
 * end in Write, which holds the sink mutex while it delivers the line. SetSink takes the same
 * mutex, and LogCapture builds on it by swapping in a sink of its own.
 */
#include "engine/platform/Log.h"

// The page has no unwinder for Boost to walk: its reports carry the message alone.
#ifndef __EMSCRIPTEN__
#include <boost/stacktrace.hpp>
#endif
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <cxxabi.h>

namespace engine {
namespace {

// The worker thread of the save store logs too, so the sink is guarded.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

std::string Demangle(const char* name) {
  int status = 0;
  // The demangler allocates its text with malloc, so it is released with free, which accepts null.
  // If demangling fails, the raw name is used.
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && text ? text : name;
  std::free(text);
  return result;
}

void DefaultAssert(const char* expression, const char* message, const char* file, int line) {
  std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", message, expression, file, line);
  std::abort();
}

AssertHandler& CurrentAssert() {
  static AssertHandler handler = &DefaultAssert;
  return handler;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogEntry entry{level, std::string(message)};
  // The sink runs under this lock, so lines from several threads reach it one at a time. The mutex
  // is not recursive: a sink must not log or call SetSink itself.
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(entry);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

std::string CurrentStackTrace(int skipFrames) {
#ifdef __EMSCRIPTEN__
  (void)skipFrames;
  return {};
#else
  std::ostringstream out;
  // One extra frame is skipped for this function itself; the largest size_t as depth means no
  // limit.
  boost::stacktrace::stacktrace trace(static_cast<std::size_t>(skipFrames + 1), static_cast<std::size_t>(-1));
  int i = 0;
  for (const auto& frame : trace) {
    out << "  #" << i++ << ' ' << frame << '\n';
  }
  return out.str();
#endif
}

void Log::Exception(const std::exception_ptr& error, std::string_view context) {
  std::ostringstream text;
  if (!context.empty()) text << context << ": ";
  try {
    // Rethrowing is how the object behind the pointer is reached, so `error` must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text << Demangle(typeid(e).name()) << ": " << e.what();
  } catch (...) {
#ifdef __EMSCRIPTEN__
    // The page's C++ runtime does not name what was thrown.
    text << "unknown exception";
#else
    const std::type_info* type = abi::__cxa_current_exception_type();
    text << (type ? Demangle(type->name()) : std::string("unknown exception"));
#endif
  }
  text << "\n" << CurrentStackTrace(1);
  Error(text.str());
}

LogCapture::LogCapture() {
  // The sink holds `this`, so captures have to end in the reverse order of their start: one that
  // ended late would put back the sink of a capture already gone.
  _previous = Log::SetSink([this](const LogEntry& e) { _entries.push_back(e); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : _entries) n += e.level == level;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const auto& e : _entries) n += e.level == level && e.message.find(fragment) != std::string::npos;
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& e : _entries)
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = CurrentAssert();
  // Null selects the default handler, so AssertFailed can call the stored one without a check.
  CurrentAssert() = handler ? handler : &DefaultAssert;
  return previous;
}

void AssertFailed(const char* expression, const char* message, const char* file, int line) {
  CurrentAssert()(expression, message, file, line);
  // A handler that returns (the test world throws instead) still must not let the caller go on.
  std::abort();
}

}  // namespace engine
