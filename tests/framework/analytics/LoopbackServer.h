/*
 * Runs a single background thread that accepts one connection at a time, reads a whole request,
 * stores its head and body, and then answers and closes. The test thread and the server thread
 * share the lists and the hold and stop flags under one mutex. One condition variable serves both
 * directions: it tells a waiting test that a request has arrived, and tells a held answer that it
 * may go.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the analytics tests: it records every request body and
// answers with a chosen status. It can hold its answers until released (a slow endpoint).
// DeadPort() gives a port where nothing listens (a dead endpoint).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mftest {

class LoopbackServer {
 public:
  LoopbackServer() {
    _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so servers
    // running side by side don't collide.
    addr.sin_port = 0;
    ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(_listen, 16);
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, since Loop polls the socket that must be bound and listening by then.
    _thread = std::thread([this] { Loop(); });
  }
  ~LoopbackServer() {
    {
      // Changing the flags under the lock keeps a held Serve from missing the wake-up between its
      // check and its sleep. The thread is joined before the socket closes because Loop still uses
      // it.
      std::lock_guard lock(_mutex);
      _stop = true;
      _hold = false;
    }
    _cv.notify_all();
    _thread.join();
    ::close(_listen);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/collect"; }

  // Answers with this status from now on.
  void SetStatus(int status) { _status = status; }
  // Holds every answer (after reading the request) until Release.
  void Hold() {
    std::lock_guard lock(_mutex);
    _hold = true;
  }
  void Release() {
    {
      std::lock_guard lock(_mutex);
      _hold = false;
    }
    _cv.notify_all();
  }
  // Waits until `n` requests have been read (answered or held).
  bool WaitForRequests(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(_mutex);
    // False means the limit passed first; requests that arrived earlier count too.
    return _cv.wait_for(lock, limit, [&] { return _bodies.size() >= n; });
  }
  std::vector<std::string> bodies() {
    // Returns a copy, since the server thread may append while the caller reads.
    std::lock_guard lock(_mutex);
    return _bodies;
  }
  std::vector<std::string> requestHeads() {
    std::lock_guard lock(_mutex);
    return _heads;
  }

  // A loopback port that nothing listens on.
  static std::string DeadUrl() {
    // Binds to get a free port but never listens, then closes the socket, so a connection to that
    // port is refused.
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/collect";
  }

 private:
  void Loop() {
    for (;;) {
      {
        std::lock_guard lock(_mutex);
        if (_stop) return;
      }
      pollfd p{_listen, POLLIN, 0};
      // The 50 ms timeout brings the loop back to the stop check; a blocking accept could keep the
      // destructor waiting in join.
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      // Serves on this thread, so while an answer is held, later connections wait in the listen
      // queue and are not recorded.
      Serve(c);
      ::close(c);
    }
  }

  void Serve(int c) {
    std::string data;
    char chunk[4096];
    size_t headEnd = std::string::npos;
    size_t length = 0;
    while (true) {
      pollfd p{c, POLLIN, 0};
      // A client that is silent for 2 s, or closes early, is dropped without a record or an
      // answer.
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
      if (n <= 0) return;
      data.append(chunk, static_cast<size_t>(n));
      if (headEnd == std::string::npos) {
        headEnd = data.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
          std::string head = data.substr(0, headEnd);
          // Header names ignore case, so the search runs on a lower-cased copy; the stored head
          // keeps its original spelling.
          for (auto& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          size_t at = head.find("content-length:");
          // 15 is the length of "content-length:", and stoul skips the space after it. Without the
          // header the body length stays 0.
          if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
        }
      }
      // The 4 is the blank line that ends the head: a head of 100 bytes and a body of 20 are
      // complete at 124.
      if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
    }
    {
      std::unique_lock lock(_mutex);
      // Recorded before the hold below, so a test can wait for a request that is still unanswered.
      _heads.push_back(data.substr(0, headEnd));
      _bodies.push_back(data.substr(headEnd + 4, length));
      _cv.notify_all();
      // The wait gives up the mutex, which lets tests read the lists and call Release meanwhile.
      _cv.wait(lock, [&] { return !_hold || _stop; });
      if (_stop) return;
    }
    // The status is read after the hold, so a change made in the meantime applies. MSG_NOSIGNAL
    // turns a client that has already gone into a send error instead of a SIGPIPE that would end
    // the test program.
    std::string answer = "HTTP/1.1 " + std::to_string(_status.load()) +
                         " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
  }

  int _listen = -1;
  int _port = 0;
  std::atomic<int> _status{200};
  std::mutex _mutex;
  std::condition_variable _cv;
  bool _hold = false;
  bool _stop = false;
  std::vector<std::string> _bodies;
  std::vector<std::string> _heads;
  std::thread _thread;
};

}  // namespace mftest
