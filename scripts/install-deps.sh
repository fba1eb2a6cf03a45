#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Varnelo.
set -euo pipefail
packages=(build-essential cmake ninja-build pkgconf qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
          libzip-dev libgtest-dev libbenchmark-dev xvfb xauth openbox fonts-dejavu-core fonts-liberation xdg-utils
          zip unzip)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
