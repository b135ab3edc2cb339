// The savable store: loading and writing a full store (65535 entries in each table) beside the
// machine's own limits for the same byte count, and Save and Get at 100 and at 65535 entries.
//
// Run in a loop, a decode frees a few large blocks that glibc may give back to the system at
// once and fault in again at the next decode. For the steady-state cost, run with
//   MALLOC_TRIM_THRESHOLD_=268435456 MALLOC_MMAP_THRESHOLD_=33554432
// (what a long-running process's heap settles to); the limits are the same either way.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "framework/savable/DiskFileInterface.h"
#include "framework/savable/MemoryFileInterface.h"
#include "framework/savable/SavableAPI.h"
#include "framework/savable/SavableFormat.h"

namespace {

using namespace Template;
namespace fs = std::filesystem;

template <class T>
void FillTable(DataSource& d, std::size_t n, T (*make)(std::size_t)) {
  auto ids = std::make_shared<std::vector<std::uint16_t>>(n);
  auto values = std::make_shared<typename ValueStorage<T>::type>();
  for (std::size_t i = 0; i < n; ++i) {
    (*ids)[i] = static_cast<std::uint16_t>(i);
    values->push_back(make(i));
  }
  d.*SavableTableOf<T>::count = static_cast<std::uint16_t>(n);
  d.*SavableTableOf<T>::ids = ids;
  d.*SavableTableOf<T>::values = values;
}

// Every table holding n entries; texts of 10 to 14 bytes.
DataSource Store(std::size_t n) {
  DataSource d;
  FillTable<std::int32_t>(d, n, [](std::size_t i) { return static_cast<std::int32_t>(i * 7); });
  FillTable<std::uint32_t>(d, n, [](std::size_t i) { return static_cast<std::uint32_t>(i * 11); });
  FillTable<std::int64_t>(d, n, [](std::size_t i) { return static_cast<std::int64_t>(i) << 33; });
  FillTable<std::uint64_t>(d, n, [](std::size_t i) { return static_cast<std::uint64_t>(i) << 40; });
  FillTable<float>(d, n, [](std::size_t i) { return static_cast<float>(i) * 0.5f; });
  FillTable<double>(d, n, [](std::size_t i) { return static_cast<double>(i) * 0.25; });
  FillTable<std::string>(d, n, [](std::size_t i) { return "entry-" + std::to_string(i * 1000003); });
  FillTable<engine::Vector3>(d, n, [](std::size_t i) { return engine::Vector3{float(i), 1.0f, -float(i)}; });
  return d;
}

const DataSource& FullStore() {
  static const DataSource d = Store(kMaxTableEntries);
  return d;
}
const Bytes& FullFile() {
  static const Bytes b = SavableFormat::Encode(FullStore());
  return b;
}

void Counters(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["table_bytes"] = static_cast<double>(SavableFormat::EncodedSize(FullStore()));
}

// In a folder of its own, as a save is: opening a store lists its folder (for the temporary files
// of killed writers), and the shared temporary folder can hold any number of entries.
struct TempFile {
  TempFile() {
    std::string dir = (fs::temp_directory_path() / "mergefront-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("cannot make a folder for the benchmark");
    folder = dir;
    path = folder / "save.bin";
  }
  ~TempFile() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder, path;
};


// --- In memory: decoding and encoding against a plain copy of the same bytes.

void BM_Savable_Decode65535(benchmark::State& state) {
  const Bytes& file = FullFile();
  for (auto _ : state) {
    DataSource d;
    SavableFormat::Decode(file, d);
    benchmark::DoNotOptimize(d.Strings);
  }
  Counters(state, file.size());
}
BENCHMARK(BM_Savable_Decode65535)->Unit(benchmark::kMillisecond);

void BM_Savable_Encode65535(benchmark::State& state) {
  for (auto _ : state) {
    Bytes b = SavableFormat::Encode(FullStore());
    benchmark::DoNotOptimize(b.data());
  }
  Counters(state, FullFile().size());
}
BENCHMARK(BM_Savable_Encode65535)->Unit(benchmark::kMillisecond);

// The limit in memory: copying the file's bytes into a fresh buffer (not zero-filled first), as
// a load or an encode must at least do.
void BM_Limit_CopyInMemory(benchmark::State& state) {
  const Bytes& file = FullFile();
  for (auto _ : state) {
    auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(file.size());
    std::memcpy(copy.get(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.get());
  }
  Counters(state, file.size());
}
BENCHMARK(BM_Limit_CopyInMemory)->Unit(benchmark::kMillisecond);

// --- On disk (the page cache is warm): the store's whole load and write against plain file calls.

// As the store loads: decoding the file interface's own bytes (a file this large is mapped).
void BM_Savable_LoadFromFile65535(benchmark::State& state) {
  TempFile f;
  DiskFileInterface disk;
  disk.WriteBytes(f.path.string(), FullFile());
  for (auto _ : state) {
    DataSource d;
    disk.UseBytes(f.path.string(), [&](std::span<const std::uint8_t> bytes) { SavableFormat::Decode(bytes, d); });
    benchmark::DoNotOptimize(d.Strings);
  }
  Counters(state, FullFile().size());
}
BENCHMARK(BM_Savable_LoadFromFile65535)->Unit(benchmark::kMillisecond);

// The load as it was: the file read into a buffer of its own, then decoded from there.
void BM_Savable_ReadThenDecode65535(benchmark::State& state) {
  TempFile f;
  DiskFileInterface disk;
  disk.WriteBytes(f.path.string(), FullFile());
  for (auto _ : state) {
    DataSource d;
    SavableFormat::Decode(disk.ReadBytes(f.path.string()), d);
    benchmark::DoNotOptimize(d.Strings);
  }
  Counters(state, FullFile().size());
}
BENCHMARK(BM_Savable_ReadThenDecode65535)->Unit(benchmark::kMillisecond);

void BM_Limit_ReadFile(benchmark::State& state) {
  TempFile f;
  DiskFileInterface().WriteBytes(f.path.string(), FullFile());
  Bytes buffer(FullFile().size());
  for (auto _ : state) {
    int fd = ::open(f.path.c_str(), O_RDONLY);
    std::size_t got = 0;
    while (got < buffer.size()) {
      ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  Counters(state, FullFile().size());
}
BENCHMARK(BM_Limit_ReadFile)->Unit(benchmark::kMillisecond);

// What the worker does for one write: encode, then the crash-safe replacement (temporary file,
// fsync, rename, fsync of the folder).
void BM_Savable_WriteFile65535(benchmark::State& state) {
  TempFile f;
  DiskFileInterface disk;
  for (auto _ : state) disk.WriteBytes(f.path.string(), SavableFormat::Encode(FullStore()));
  Counters(state, FullFile().size());
}
BENCHMARK(BM_Savable_WriteFile65535)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit on disk: the same bytes written over a file in place and flushed with one fsync.
void BM_Limit_WriteFileAndFsync(benchmark::State& state) {
  TempFile f;
  const Bytes& file = FullFile();
  for (auto _ : state) {
    int fd = ::open(f.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t put = 0;
    while (put < file.size()) {
      ssize_t n = ::write(fd, file.data() + put, file.size() - put);
      if (n <= 0) break;
      put += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
  }
  Counters(state, file.size());
}
BENCHMARK(BM_Limit_WriteFileAndFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Store operations. The worker is stopped so that its writes do not share the core's time;
// the id looked up is the last one, the worst case of the linear scan.

std::unique_ptr<SavableAPI> OpenStore(std::size_t n) {
  auto file = std::make_shared<MemoryFileInterface>();
  file->Put("bench.bin", SavableFormat::Encode(Store(n)));
  auto store = std::make_unique<SavableAPI>(SavableContext{"bench.bin"}, file);
  store->Dispose();
  return store;
}

void BM_Savable_SaveInt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto store = OpenStore(n);
  const auto last = static_cast<std::uint16_t>(n - 1);
  std::int32_t v = 0;
  for (auto _ : state) store->SaveInt(last, ++v);
}
BENCHMARK(BM_Savable_SaveInt)->Arg(100)->Arg(65535);

void BM_Savable_GetInt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto store = OpenStore(n);
  const auto last = static_cast<std::uint16_t>(n - 1);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(last, 0));
}
BENCHMARK(BM_Savable_GetInt)->Arg(100)->Arg(65535);

void BM_Savable_GetString(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto store = OpenStore(n);
  const auto last = static_cast<std::uint16_t>(n - 1);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString(last, ""));
}
BENCHMARK(BM_Savable_GetString)->Arg(100)->Arg(65535);

// An insertion copies the table: a new id saved, then deleted again (two copies a turn).
void BM_Savable_InsertAndDeleteInt(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto store = OpenStore(n);
  const auto fresh = static_cast<std::uint16_t>(n);
  for (auto _ : state) {
    store->SaveInt(fresh, 1);
    store->DeleteInt(fresh);
  }
}
BENCHMARK(BM_Savable_InsertAndDeleteInt)->Arg(100)->Arg(65534);

// With the worker running and writing (to memory) after every poll: what a frame pays when the
// worker's copy is pinned and an in-place save must copy the table first.
void BM_Savable_SaveIntWithWorker(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  auto file = std::make_shared<MemoryFileInterface>();
  file->Put("bench.bin", SavableFormat::Encode(Store(n)));
  SavableAPI store(SavableContext{"bench.bin"}, file);
  const auto last = static_cast<std::uint16_t>(n - 1);
  std::int32_t v = 0;
  for (auto _ : state) store.SaveInt(last, ++v);
  state.counters["writes"] = file->Writes();
}
BENCHMARK(BM_Savable_SaveIntWithWorker)->Arg(100)->Arg(65535)->MinTime(1.0);

}  // namespace
