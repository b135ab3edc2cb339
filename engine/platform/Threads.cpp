#include "engine/platform/Threads.h"

#include <string>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif
#include <vector>

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kBuiltWithThreads = false;
#else
constexpr bool kBuiltWithThreads = true;
#endif

bool g_available = kBuiltWithThreads;

struct Entry {
  FrameWork::Id id;
  std::function<void()> work;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
FrameWork::Id g_nextId = 1;

}  // namespace

bool Threads::available() { return g_available; }

bool Threads::SetAvailable(bool available) {
  if (available && !kBuiltWithThreads) return false;
  g_available = available;
  return true;
}

void NameThisThread(const char* name) {
#if !defined(__EMSCRIPTEN__)
  std::string shortName = std::string(name).substr(0, 15);
  pthread_setname_np(pthread_self(), shortName.c_str());
#else
  (void)name;
#endif
}

FrameWork::Id FrameWork::Add(std::function<void()> work) {
  Id id = g_nextId++;
  Entries().push_back({id, std::move(work)});
  return id;
}

void FrameWork::Remove(Id id) {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->id == id) {
      // Emptied rather than erased while RunAll may be walking the list.
      it->work = nullptr;
      break;
    }
  }
}

void FrameWork::RunAll() {
  auto& entries = Entries();
  // Work added by a function runs from the next frame; indices stay valid as the list grows.
  const size_t n = entries.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries[i].work) {
      auto work = entries[i].work;  // a copy: the function may remove itself
      work();
    }
  }
  std::erase_if(entries, [](const Entry& e) { return !e.work; });
}

int FrameWork::count() {
  int n = 0;
  for (const auto& e : Entries())
    if (e.work) ++n;
  return n;
}

}  // namespace engine
