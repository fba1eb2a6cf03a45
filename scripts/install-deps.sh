#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Varnelo.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" \
  build-essential cmake ninja-build pkgconf qt6-base-dev libqt6sql6-sqlite libsqlite3-dev \
  libzip-dev libgtest-dev libbenchmark-dev xvfb xauth openbox fonts-dejavu-core fonts-liberation xdg-utils \
  zip unzip firefox-esr chromium python3-websocket fonts-wqy-microhei fonts-noto-color-emoji desktop-file-utils \
  appstream dpkg-dev
