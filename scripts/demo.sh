#!/usr/bin/env bash
# Installs what is missing and builds the board simulator and its example program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
