#pragma once
// What the fuzz targets share: how a broken property is reported, and a scratch folder.
//
// Under libFuzzer a broken property traps, so the fuzzer keeps the input. Built into the tests
// (MF_FUZZ_CHECKS_THROW) it throws std::logic_error instead, so the test names the input.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef MF_FUZZ_CHECKS_THROW
#define MF_FUZZ_CHECK(property) \
  ((property) ? void() : throw std::logic_error("fuzz property broken: " #property " (line " + std::to_string(__LINE__) + ")"))
#define MF_FUZZ_FAIL(what) throw std::logic_error(std::string("fuzz property broken: ") + (what))
#else
#define MF_FUZZ_CHECK(property) ((property) ? void() : __builtin_trap())
#define MF_FUZZ_FAIL(what) __builtin_trap()
#endif

namespace mffuzz {

// A folder of this process's own, in memory where the system offers it (/dev/shm), so that the
// targets that go through files do not wait for a disk. Made on first use, removed at exit.
const std::filesystem::path& ScratchFolder();

// Replaces the file's content with `bytes` (no temporary file: the target is the only reader).
void WriteWhole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace mffuzz
