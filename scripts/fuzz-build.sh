# Sourced by scripts/fuzz-savable and scripts/fuzz-all: configures build/fuzz with clang's
# libFuzzer and the address and undefined-behaviour sanitizers, and builds the given targets.
# Both scripts share the folder, so they must configure it alike (else each rebuilds it all).
# Usage: mf_fuzz_build TARGET...   (sets MF_FUZZ_BUILD to the build folder)

mf_fuzz_build() {
  local root clang gccinclude
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  MF_FUZZ_BUILD="$root/build/fuzz"
  clang="${MF_CLANG:-clang++-14}"
  if ! command -v "$clang" >/dev/null 2>&1 || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    echo "fuzz: needs $clang and libFuzzer: apt-get install clang-14 libclang-rt-14-dev" >&2
    exit 1
  fi
  # Boost's stack traces include GCC's backtrace.h, which clang does not look for by itself;
  # after the system folders, so clang's own builtin headers still win. -fno-sanitize=function:
  # clang 14 cannot emit that check's data for coroutines built with coverage ("Cannot represent
  # a difference across sections"); the game's routines are coroutines.
  gccinclude="$(gcc -print-file-name=include)"
  cmake -S "$root" -B "$MF_FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" \
    -DMF_BUILD_TESTS=OFF -DMF_BUILD_BENCH=OFF -DMF_BUILD_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer -idirafter $gccinclude" >/dev/null
  cmake --build "$MF_FUZZ_BUILD" -j "${MF_JOBS:-3}" --target "$@"
}
