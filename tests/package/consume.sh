#!/usr/bin/env bash
# Usage: consume.sh SOURCE_DIR BUILD_DIR CXX "CXXFLAGS"
# Installs the built project into a scratch ~/.local, then builds and runs
# main.cpp from this folder the three ways README.md shows, each from the
# README's own snippet: find_package, add_subdirectory and pkg-config.
set -euo pipefail
source_dir=$1 build_dir=$2 cxx=$3 cxx_flags=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=readme_block.sh
source "$here/readme_block.sh"
readme=$source_dir/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quietly() {  # command...: its output only when it fails
  "$@" >"$work/log" 2>&1 || { cat "$work/log"; echo "failed: $*"; return 1; }
}

# The README installs into ~/.local.
export HOME=$work/home
quietly cmake --install "$build_dir" --prefix "$HOME/.local"

cmake_consumer() {  # snippet name, configure options: the snippet is the CMakeLists.txt beside main.cpp
  local name=$1
  shift
  mkdir -p "$work/$name"
  cp "$here/main.cpp" "$work/$name/"
  readme_block "$readme" "$name" >"$work/$name/CMakeLists.txt"
  quietly cmake -S "$work/$name" -B "$work/$name/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$cxx_flags" "$@"
  quietly cmake --build "$work/$name/build"
  "$work/$name/build/app"
}

echo "== find_package from the install prefix"
cmake_consumer find_package -DCMAKE_PREFIX_PATH="$HOME/.local"

echo "== add_subdirectory of the source tree, as bounded_array/ beside main.cpp"
mkdir "$work/add_subdirectory"
ln -s "$source_dir" "$work/add_subdirectory/bounded_array"
cmake_consumer add_subdirectory
for part in demo tests benchmarks; do
  [ ! -e "$work/add_subdirectory/build/bounded_array/$part" ] || { echo "the $part was configured for a consumer"; exit 1; }
done

echo "== pkg-config"
mkdir "$work/pkg-config"
cp "$here/main.cpp" "$work/pkg-config/"
commands=$(readme_block "$readme" pkg-config)
# The README's c++ is the compiler under test, with its flags.
# shellcheck disable=SC2086 # the flags are a list
c++() { "$cxx" $cxx_flags "$@"; }
(cd "$work/pkg-config" && eval "$commands")
"$work/pkg-config/app"
