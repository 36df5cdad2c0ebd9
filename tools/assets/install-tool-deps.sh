#!/usr/bin/env bash
# Installs the Debian packages the asset generators need (not the game: the generated
# files are committed). Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  python3 python3-pil python3-numpy python3-cairo python3-fonttools
  sox libsox-fmt-mp3
  optipng pngquant
  # Fonts copied into the game, and the ones art is rendered from.
  fonts-roboto-unhinted fonts-comfortaa fonts-open-sans
  fonts-material-design-icons-iconfont fonts-noto-color-emoji
  fonts-dejavu-core fonts-droid-fallback fonts-symbola
)

"$(dirname "$0")/../../scripts/apt-install-missing.sh" "${packages[@]}"
