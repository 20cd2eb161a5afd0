#!/usr/bin/env bash
# Sets up, builds and starts Dorvexa.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target dorvexa
exec ./build/default/ui/dorvexa "$@"
