#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite as it ships, the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run
# (about ten seconds per target).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVUZAZIR_SANITIZE=ON
cmake --build build-asan
(cd build-asan &&
    ASAN_OPTIONS=detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp" \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVUZAZIR_FUZZ=ON -DVUZAZIR_FUZZ_SECONDS=10
cmake --build build-fuzz
(cd build-fuzz && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
