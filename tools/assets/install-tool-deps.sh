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
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
