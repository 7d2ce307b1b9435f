#!/usr/bin/env bash
# Installs what building, playing and testing the game needs on Debian 12.
set -euo pipefail
packages=(g++ cmake make libncurses-dev libgtest-dev libbenchmark-dev tmux
  libsdl2-dev console-setup-linux libx11-dev libxtst-dev libxcomposite-dev xvfb xauth
  clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
