#!/usr/bin/env bash
# Installs what the ARM and Android-flavour builds need: cross compilers for arm64 and armhf,
# the libraries the library, the sim and its tests link for both, qemu-user to run them, and
# the NDK's own headers that Debian packages (the asset manager, the log) with a host liblog,
# libzip for the test reader of an APK's assets, and aapt to build one.
# Quick when everything is already in place.
set -euo pipefail

arches=(arm64 armhf)
native=(
  crossbuild-essential-arm64 crossbuild-essential-armhf qemu-user
  android-platform-frameworks-native-headers android-liblog-dev aapt libzip-dev
)
per_arch=(
  libc6 libgtest-dev libgmock-dev libpugixml-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
)

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
for a in "${arches[@]}"; do
  if ! dpkg --print-foreign-architectures | grep -qx "$a"; then
    "${sudo_cmd[@]}" dpkg --add-architecture "$a"
  fi
done

packages=("${native[@]}")
for a in "${arches[@]}"; do
  for p in "${per_arch[@]}"; do
    packages+=("$p:$a")
  done
done

"$(dirname "$0")/install-missing.sh" arm-setup "${packages[@]}"
