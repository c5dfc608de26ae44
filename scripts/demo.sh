#!/usr/bin/env bash
# Sets up, builds, and prints the client account statement of the demo offices
# for March 2025, one office per page (the demo database is built on first
# use in demo/demo.fdb, and made again when db/ is newer). Extra arguments go
# to report-host run and win over these, e.g. --param pModelo=2 or --format json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Quiet when the build works; its whole output when it does not.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNRW_TESTS=OFF &&
       cmake --build build-release -j"$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "demo: the build failed (output above)" >&2
  exit 1
fi
# Made again when the schema or the generator changed (not when the
# generator was only relinked).
if [ ! -f demo/demo.fdb ] || [ -n "$(find db -type f -newer demo/demo.fdb -print -quit)" ]; then
  mkdir -p demo
  rm -f demo/demo.fdb
  build-release/db/nrw-demo-db --out demo/demo.fdb >/dev/null
fi
trap - EXIT
rm -f "$log"
exec build-release/host/report-host run nTesORExtratoMovimento --db demo/demo.fdb \
  --param pDataInicial=01/03/2025 --param pDataFinal=31/03/2025 --param pQuebra=2 "$@"
