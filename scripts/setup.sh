# Sourced by ./play and ./test: installs missing Debian packages, configures and builds a preset.
# Usage: mf_setup PRESET [TARGET...]
set -euo pipefail

MF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

mf_missing_packages() {
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$MF_ROOT/scripts/packages.txt"
  echo "${missing[@]:-}"
}

mf_install_packages() {
  if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
    echo "mergefront: this system has no apt-get. Install these packages (or their equivalents) and run again:" >&2
    grep -v '^#' "$MF_ROOT/scripts/packages.txt" | tr '\n' ' ' >&2; echo >&2
    exit 1
  fi
  local missing
  missing="$(mf_missing_packages)"
  [[ -z "$missing" ]] && return 0
  echo "mergefront: installing $missing"
  local sudo=""
  if [[ "$(id -u)" != 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
}

mf_build() {
  local preset="$1"; shift
  cd "$MF_ROOT"
  if [[ ! -f "build/$preset/CMakeCache.txt" ]]; then
    cmake --preset "$preset" >/dev/null
  fi
  # CMAKE_BUILD_PARALLEL_LEVEL, where set, holds (a shared machine); otherwise every core.
  local jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-}"
  [[ -n "$jobs" ]] || jobs="$(nproc 2>/dev/null || echo 2)"
  if (($# > 0)); then
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
  else
    cmake --build --preset "$preset" -j "$jobs"
  fi
}

mf_setup() {
  mf_install_packages
  mf_build "$@"
}
