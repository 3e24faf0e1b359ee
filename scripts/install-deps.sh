#!/bin/sh
# Installs the Debian packages the project builds and tests with; only the missing ones.
set -eu

PACKAGES="g++ clang clang-format libclang-rt-14-dev cmake ninja-build pkg-config git libgtest-dev libgmock-dev libbenchmark-dev libmozjs-102-dev gmsh python3-vtk9 python3-matplotlib python3-pil python3-meshio libglew-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libjpeg-dev libtiff-dev libtiff-tools ffmpeg qt6-base-dev qt6-translations-l10n xvfb xauth xdotool x11-utils fonts-dejavu-core fonts-wqy-microhei libqt6opengl6-dev lammps locales-all poppler-utils valgrind libdxflib-dev python3-ezdxf desktop-file-utils shared-mime-info"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
