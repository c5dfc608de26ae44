#!/usr/bin/env bash
# Sets up, builds, and runs the main job. Extra arguments go to report-host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNRW_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
host=build-release/host/report-host
if [ ! -x "$host" ]; then
  echo "built plug-ins:"; ls build-release/plugins 2>/dev/null || true
  exit 0
fi
exec "$host" list "$@"
