#!/usr/bin/env bash
# The test command: installs missing packages, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (Debug, into build-test/) on all cores, and runs every suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
orva_ensure_packages

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVA_SANITIZE=ON -DORVA_TESTS=ON
cmake --build build-test -j "$(nproc)"
cd build-test
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
