/*
 * Carries analytics events from the caller through three stages: lines gather in a buffer, Send
 * hands them to a file thread that appends them to a local file, and lines that reached the file
 * go on to a second thread that posts them in batches. One mutex guards the two queues, the flags
 * and the counters, and is released during disk and network work. _wake tells the workers there is
 * something to do, _idle tells waiting callers that a stage has moved. Shutdown runs in the same
 * direction: the file loop ends first and sets _fileDone, which lets the post loop make its last
 * attempt.
 */
#include "framework/analytics/AnalyticsSink.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <system_error>

// The web build has no libcurl (MF_NO_CURL): its sinks write the file and post nothing.
#ifndef MF_NO_CURL
#include <curl/curl.h>
#endif
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"

namespace Template {
namespace {

#ifndef MF_NO_CURL
// call_once because several sinks may be made in one process, while libcurl's global set-up
// belongs to the whole process.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Claims the whole body as consumed. A smaller count would make libcurl fail the transfer, and
// with no callback it would print the body to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }
#endif

// Ends each line with a newline, the last one too, so batches appended one after another stay one
// record per line: "a" and "bc" reserve 2 + 3 = 5 bytes and give "a\nbc\n".
std::string Join(const std::vector<std::string>& lines) {
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 1;
  std::string out;
  out.reserve(total);
  for (const auto& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

}  // namespace

AnalyticsSink::AnalyticsSink(AnalyticsSinkOptions options) : _options(std::move(options)) {
#ifdef MF_NO_CURL
  const bool canPost = false;
#else
  const bool canPost = engine::Threads::available();
#endif
  if (!_options.endpoint.empty() && !canPost) {
    engine::Log::Warning("analytics: this build posts nothing; the lines of '" + _options.stream + "' go to " +
                         _options.file.string() + " only");
    _postDisabled = true;
  }
  // Without threads each Send writes its batch to the file before it returns.
  if (!engine::Threads::available()) return;
#ifndef MF_NO_CURL
  // Done before the post thread exists, so that thread finds libcurl ready for its first handle.
  if (!_options.endpoint.empty()) InitCurlOnce();
#endif
  _fileThread = std::thread([this] { FileLoop(); });
  if (!_options.endpoint.empty() && canPost) _postThread = std::thread([this] { PostLoop(); });
}

// Hands over what is still buffered, then stops the workers. Without a file thread, Send has
// already tried to write, and WriteHere(true) gives any lines it put back one final attempt.
AnalyticsSink::~AnalyticsSink() {
  Send();
  if (!_fileThread.joinable()) {
    WriteHere(true);
    if (_fd >= 0) ::close(_fd);
    return;
  }
  {
    // The deadline is set under the same lock as _stopping, because the transfer callback reads
    // both together.
    std::lock_guard lock(_mutex);
    _stopping = true;
    _stopDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(_options.shutdownGraceMs);
  }
  _wake.notify_all();
  // The file thread is joined first: the post loop ends only once _fileDone is set. The descriptor
  // is closed after both, when nobody can still be writing.
  if (_fileThread.joinable()) _fileThread.join();
  if (_postThread.joinable()) _postThread.join();
  if (_fd >= 0) ::close(_fd);
}

// Builds one JSON object with its keys in insertion order. Time is rounded to milliseconds:
// 1.23456 becomes 1234.56, then 1235, then 1.235. If a parameter name is given twice, the later
// value replaces the earlier one.
std::string AnalyticsSink::FormatLine(const AnalyticsSinkOptions& options, uint64_t seq, double seconds,
                                      std::string_view event, const AnalyticsParams& params) {
  nlohmann::ordered_json line;
  line["session"] = options.sessionId;
  line["seq"] = seq;
  line["t"] = std::round(seconds * 1000.0) / 1000.0;
  line["stream"] = options.stream;
  line["event"] = std::string(event);
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
      p[key] = *i;
    else
      p[key] = std::get<std::string>(value);
  }
  line["params"] = std::move(p);
  // Replacement characters instead of a throw: an event name is never worth a lost line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Touches _buffer and _seq without the mutex, so Add and Send must not run at the same time on
// different threads. Numbering starts at 1.
void AnalyticsSink::Add(std::string_view event, const AnalyticsParams& params) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _options.epoch).count();
  _buffer.push_back(FormatLine(_options, ++_seq, seconds, event, params));
}

void AnalyticsSink::Send() {
  if (_buffer.empty()) return;
  {
    std::lock_guard lock(_mutex);
    // An empty queue takes the whole buffer by a swap; otherwise the lines go behind those still
    // waiting, which keeps them in event order.
    if (_toWrite.empty()) {
      _toWrite.swap(_buffer);
    } else {
      for (auto& l : _buffer) _toWrite.push_back(std::move(l));
      _buffer.clear();
    }
  }
  if (!_fileThread.joinable()) {
    WriteHere(false);
    return;
  }
  _wake.notify_all();
}

// The threadless counterpart of one FileLoop pass, run on the caller's thread. `last` means there
// will be no further attempt, so a failure drops the batch instead of requeueing it.
void AnalyticsSink::WriteHere(bool last) {
  std::vector<std::string> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_toWrite);
  }
  if (batch.empty()) return;
  std::string error;
  const bool ok = AppendToFile(batch, error);
  std::lock_guard lock(_mutex);
  if (ok) {
    _stats.written += batch.size();
    _writeFailing = false;
    return;
  }
  WriteFailed(batch, error, last, "with the next ones");
}

// The caller must hold _mutex, since this changes the counters, _writeFailing and _toWrite. With
// giveUp the batch is logged as lost; otherwise it is requeued, and only the first failure in a
// row is logged.
void AnalyticsSink::WriteFailed(std::vector<std::string>& batch, const std::string& error, bool giveUp,
                                const char* retry) {
  ++_stats.writeFailures;
  if (giveUp) {
    engine::Log::Error("analytics: " + std::to_string(batch.size()) + " lines of '" + _options.stream +
                       "' could not be written to " + _options.file.string() + " (" + error + ")");
    return;
  }
  if (!_writeFailing)
    engine::Log::Warning("analytics: cannot write " + _options.file.string() + " (" + error +
                         "); the lines are kept and written again " + retry);
  _writeFailing = true;
  // Back in front of anything sent meanwhile, so the file keeps the order of the events.
  batch.insert(batch.end(), std::make_move_iterator(_toWrite.begin()), std::make_move_iterator(_toWrite.end()));
  _toWrite.swap(batch);
}

void AnalyticsSink::WaitWritten() {
  if (!_fileThread.joinable()) {
    WriteHere(false);
    return;
  }
  std::unique_lock lock(_mutex);
  // Remembering the failure count lets the wait end on the next failed write too; otherwise a file
  // that cannot be written would block the caller for as long as the failures last.
  const uint64_t failures = _stats.writeFailures;
  _idle.wait(lock, [&] { return (_toWrite.empty() && !_fileBusy) || _stats.writeFailures != failures || _fileDone; });
}

// Waits for the file first, because lines enter _toPost only after they are written. Idle does not
// mean delivered: after a failed post the lines stay in the post loop's own list, and this still
// returns.
void AnalyticsSink::WaitIdle() {
  WaitWritten();
  if (_options.endpoint.empty() || !_postThread.joinable()) return;
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [&] { return (_toPost.empty() && !_postBusy) || _fileDone; });
}

AnalyticsSink::Stats AnalyticsSink::stats() const {
  std::lock_guard lock(_mutex);
  return _stats;
}

// Runs without the mutex, and _fd has no lock of its own, so one thread at a time may call it. The
// descriptor is opened on first use and kept for later batches.
bool AnalyticsSink::AppendToFile(const std::vector<std::string>& lines, std::string& error) {
  if (_fd < 0) {
    std::error_code ec;
    // An error here is left to open, which then fails and supplies the message.
    if (_options.file.has_parent_path()) std::filesystem::create_directories(_options.file.parent_path(), ec);
    _fd = ::open(_options.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) {
      error = std::strerror(errno);
      return false;
    }
  }
  const std::string bytes = Join(lines);
  size_t done = 0;
  // write may take only part of the data, so `done` moves on by what was accepted. An interrupted
  // call is simply repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(_fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(errno);
      ::close(_fd);
      // Makes the next attempt open the file afresh.
      _fd = -1;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // EINVAL means the target does not support syncing, as with some special files, and counts as
  // success.
  if (::fdatasync(_fd) != 0 && errno != EINVAL) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

void AnalyticsSink::FileLoop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return !_toWrite.empty() || _stopping; });
    if (_toWrite.empty()) break;  // stopping, and everything is written
    std::vector<std::string> batch;
    batch.swap(_toWrite);
    // Set before unlocking: the queue is empty now, and this flag alone tells WaitWritten that a
    // batch is still on its way.
    _fileBusy = true;
    lock.unlock();
    std::string error;
    const bool ok = AppendToFile(batch, error);
    lock.lock();
    _fileBusy = false;
    if (ok) {
      _stats.written += batch.size();
      if (!_options.endpoint.empty() && !_postDisabled)
        for (auto& l : batch) _toPost.push_back(std::move(l));
      _writeFailing = false;
    } else {
      // Once stopping, one failed write ends the loop, so an unwritable file cannot hold up the
      // destructor's join.
      const bool giveUp = _stopping;
      WriteFailed(batch, error, giveUp, "shortly");
      _idle.notify_all();
      _wake.notify_all();
      if (giveUp) break;
      // Pauses up to a second before the retry. New lines do not cut it short, since the condition
      // looks only at _stopping.
      _wake.wait_for(lock, std::chrono::seconds(1), [&] { return _stopping; });
      continue;
    }
    _idle.notify_all();
    _wake.notify_all();
  }
  // Tells the post loop that nothing more will be queued, and releases callers still waiting.
  _fileDone = true;
  _idle.notify_all();
  _wake.notify_all();
}

void AnalyticsSink::PostLoop() {
#ifndef MF_NO_CURL
  CURL* curl = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-ndjson");
  if (curl) {
    curl_easy_setopt(curl, CURLOPT_URL, _options.endpoint.c_str());
    // Only the web protocols, and no redirects: the address is the one configured, nothing else.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.postTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // Progress reporting must be on, or libcurl would not call the transfer callback below.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    // Ends a post in flight once the shutdown grace is over.
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                     +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                       // A non-zero return makes curl_easy_perform fail as aborted. This takes
                       // _mutex, so the transfer must run with the mutex released.
                       auto* sink = static_cast<AnalyticsSink*>(self);
                       std::lock_guard lock(sink->_mutex);
                       return sink->_stopping && std::chrono::steady_clock::now() > sink->_stopDeadline ? 1 : 0;
                     });
  }

  std::vector<std::string> pending;  // lines not yet accepted, oldest first
  bool failing = false;
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return !_toPost.empty() || _fileDone; });
    // Read under the same lock that empties _toPost, so when it is true this pass holds the final
    // lines.
    const bool last = _fileDone;
    for (auto& l : _toPost) pending.push_back(std::move(l));
    _toPost.clear();
    // Drops the oldest first: with a limit of 100 and 130 pending, the first 30 go and are
    // counted. They are already in the file.
    if (pending.size() > _options.maxUnposted) {
      const size_t drop = pending.size() - _options.maxUnposted;
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(drop));
      _stats.droppedUnposted += drop;
    }
    if (pending.empty()) {
      if (last) break;
      continue;
    }
    _postBusy = true;
    lock.unlock();
    const std::string body = Join(pending);
    std::string error;
    long status = 0;
    bool ok = false;
    if (!curl) {
      error = "no HTTP handle";
    } else {
      // libcurl keeps this pointer without copying the data, so `body` must live until the
      // transfer returns.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      CURLcode rc = curl_easy_perform(curl);
      if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Only 2xx counts as accepted. A 302 is a failure, since redirects are not followed.
        ok = status >= 200 && status < 300;
        if (!ok) error = "answered " + std::to_string(status);
      } else {
        error = curl_easy_strerror(rc);
      }
    }
    lock.lock();
    _postBusy = false;
    if (ok) {
      _stats.posted += pending.size();
      pending.clear();
      failing = false;
    } else {
      // The lines stay in `pending`. There is no timed retry: the loop sleeps until new lines
      // arrive or the file loop ends, then posts old and new together.
      ++_stats.postFailures;
      if (!failing)
        engine::Log::Warning("analytics: posting " + std::to_string(pending.size()) + " lines of '" + _options.stream +
                             "' to " + _options.endpoint + " failed (" + error +
                             "); the file keeps them, and the post is tried again with the next events");
      failing = true;
    }
    _idle.notify_all();
    if (last) break;
  }
  if (!pending.empty()) {
    _stats.droppedUnposted += pending.size();
    engine::Log::Warning("analytics: " + std::to_string(pending.size()) + " lines of '" + _options.stream +
                         "' were not posted before shutdown; they are in " + _options.file.string());
  }
  _idle.notify_all();
  lock.unlock();
  curl_slist_free_all(headers);
  if (curl) curl_easy_cleanup(curl);
#endif
}

}  // namespace Template
