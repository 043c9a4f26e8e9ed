#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
# Usage: tools/install-deps.sh [run|test|bench|fuzz]
set -euo pipefail
mode=${1:-run}
pkgs=(cmake ninja-build g++ pkg-config
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libbox2d-dev libglm-dev nlohmann-json3-dev libcurl4-openssl-dev
      libspdlog-dev libcli11-dev fonts-dejavu-core)
case "$mode" in
  # mono: the save-file interop tests; Mesa: the GL picture tests (SDL's off-screen video draws with it)
  test)  pkgs+=(libgtest-dev libgmock-dev mono-mcs mono-runtime libgl1-mesa-dri libegl-mesa0) ;;
  bench) pkgs+=(libbenchmark-dev mono-mcs mono-runtime) ;;
  fuzz)  pkgs+=(clang libclang-rt-14-dev) ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
