#!/usr/bin/env bash
# Sets up, builds and runs every test of Dorvexa through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" -LE e2e

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz
