#pragma once
// Whether this build may start threads, and the frame loop's share of the work that workers do
// elsewhere. The page is built without pthreads (a phone's browser then needs no cross-origin
// isolation); there every worker of the program (the preferences' writer, the savable store's
// saver, the analytics sink, the recording's encoder, the sound device's opener) does its work
// on the frame loop instead, at the cadence its thread keeps. Tests turn threads off on the
// desktop to run those forms.

#include <functional>

namespace engine {

class Threads {
 public:
  // False in a build without threads, and where a test said so.
  static bool available();
  // Tests only: pretend the build has no threads. Fails (false) asked to turn threads on in a
  // build that has none.
  static bool SetAvailable(bool available);
};

// Names the calling thread for debuggers and tools (15 characters at most are kept); nothing
// where threads have no names.
void NameThisThread(const char* name);

// Polled work: each registered function runs once at the end of every frame (Engine's end of
// frame), on the frame thread. Registration may happen at any time outside RunAll.
class FrameWork {
 public:
  using Id = int;
  static Id Add(std::function<void()> work);
  static void Remove(Id id);
  // Runs every registered function once, in the order they were added.
  static void RunAll();
  static int count();
};

}  // namespace engine
