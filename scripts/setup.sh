#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages), only when missing;
# packages named as arguments too (scripts/setup.sh clang).
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev
          firebird3.0-server-core libfbclient2 firebird-dev
          firebird3.0-server firebird3.0-utils
          libsoci-dev libboost-dev nlohmann-json3-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
