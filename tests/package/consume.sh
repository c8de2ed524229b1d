#!/usr/bin/env bash
# Usage: consume.sh SOURCE_DIR BUILD_DIR CXX "CXXFLAGS"
# Installs the built project into a scratch prefix, then builds and runs the
# consumer in this folder through find_package, add_subdirectory and pkg-config.
set -euo pipefail
source_dir=$1 build_dir=$2 cxx=$3 cxx_flags=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
configure() { cmake -S "$here" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxx_flags" "$@" >/dev/null; }

echo "== find_package from the install prefix"
configure -B "$work/installed" -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build "$work/installed" >/dev/null
"$work/installed/app"

echo "== add_subdirectory of the source tree"
configure -B "$work/subdirectory" -DBOUNDED_ARRAY_SOURCE_DIR="$source_dir"
cmake --build "$work/subdirectory" >/dev/null
"$work/subdirectory/app"
[ ! -e "$work/subdirectory/bounded_array/demo" ] || { echo "the demo was built for a consumer"; exit 1; }

echo "== pkg-config"
export PKG_CONFIG_PATH="$work/prefix/share/pkgconfig"
# shellcheck disable=SC2086,SC2046 # the flags are lists
"$cxx" $cxx_flags -std=c++20 $(pkg-config --cflags bounded_array) "$here/main.cpp" -o "$work/pkg-config-app"
"$work/pkg-config-app"
