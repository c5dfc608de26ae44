#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
#   scripts/test.sh --clang: the same tests built by Clang instead (Release, in
#   build-clang), where a warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "")
    scripts/setup.sh
    build=build-test
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNRW_SANITIZE=ON >/dev/null ;;
  --clang)
    scripts/setup.sh clang
    build=build-clang
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
          -DCMAKE_CXX_FLAGS=-Werror >/dev/null ;;
  *) echo "usage: scripts/test.sh [--clang]" >&2; exit 2 ;;
esac
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
