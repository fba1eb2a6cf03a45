#!/usr/bin/env bash
# The formatter and the linter for `make format` and `make lint`; the build and the tests do not need them.
set -euo pipefail
exec bash "$(dirname "$0")/install-packages.sh" clang-format clang-tidy
