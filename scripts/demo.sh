#!/usr/bin/env bash
# Installs what is missing, builds the simulator and the example program, and runs a short scripted
# debugging session on the example through a real DAP client, printing what an IDE would show.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
echo "Setting up and building (output in build/demo-*.log)..."
bash scripts/quiet.sh build/demo-setup.log bash scripts/setup.sh
bash scripts/quiet.sh build/demo-configure.log cmake -S . -B build -G Ninja
bash scripts/quiet.sh build/demo-build.log cmake --build build
echo
node tests/e2e/demoSession.js
