#!/usr/bin/env bash
# Installs the formatter and the linter for `make format` and `make lint` when they are missing;
# the build and the tests do not need them.
set -euo pipefail
tools=(clang-format clang-tidy)
missing=()
for t in "${tools[@]}"; do
  command -v "$t" >/dev/null 2>&1 || missing+=("$t")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends clang-format clang-tidy
