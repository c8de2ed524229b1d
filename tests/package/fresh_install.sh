#!/usr/bin/env bash
# Usage: fresh_install.sh SOURCE_DIR CXX
# In a copy of the source tree without build folders, with GoogleTest and
# Google Benchmark out of CMake's reach:
#   - README.md's install command warns of nothing, builds nothing, and
#     installs the headers, the CMake package and the pkg-config file;
#   - configuring the release preset (the first step of the README's test
#     command) stops with an error that names GoogleTest.
set -euo pipefail
source_dir=$1 cxx=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=readme_block.sh
source "$here/readme_block.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {  # message, log file
  cat "$2"
  echo "$1"
  exit 1
}

src=$work/src
mkdir "$src" "$work/home"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
version=$(sed -n 's/^project(bounded_array VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in CMakeLists.txt"; exit 1; }

# Every configure runs with the compiler under test and sees neither package:
# find_package may not look for them, no find_* call searches the system
# prefixes (so nothing installed there is found either), and the empty source
# folder closes the other way to GoogleTest. The README's build and install
# steps run as written.
cmake() {
  case $1 in
    --build | --install) command cmake "$@" ;;
    *) command cmake "$@" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
         -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "-DCMAKE_IGNORE_PREFIX_PATH=/usr;/usr/local;/" \
         -DBOUNDED_ARRAY_GTEST_SOURCE_DIR= --no-warn-unused-cli ;;
  esac
}

echo "== the README's install command"
commands=$(readme_block "$src/README.md" install)
echo "$commands"
log=$work/install.log
(cd "$src" && export HOME=$work/home && eval "$commands") >"$log" 2>&1 || fail "the install command failed" "$log"
! grep -q 'CMake [A-Za-z ]*Warning' "$log" || fail "the install configuration warned" "$log"
(cd "$src" && command cmake --build --preset install -- -n) >"$log" 2>&1 || fail "the build preset failed" "$log"
grep -q 'no work to do' "$log" || fail "the install preset has something to build" "$log"

echo "== what it installed into ~/.local"
prefix=$work/home/.local
cmp "$src/array/bounded_array" "$prefix/include/bounded_array"
diff -r "$src/array/bounded_array_detail" "$prefix/include/bounded_array_detail"

mkdir "$work/package"
cat >"$work/package/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(package_check LANGUAGES NONE)
find_package(bounded_array CONFIG REQUIRED NO_DEFAULT_PATH PATHS "${PREFIX}")
get_target_property(include_dirs bounded_array::bounded_array INTERFACE_INCLUDE_DIRECTORIES)
message(STATUS "package ${bounded_array_VERSION} ${include_dirs}")
CMAKE
command cmake -S "$work/package" -B "$work/package/build" -G Ninja -DPREFIX="$prefix" >"$log" 2>&1 ||
  fail "find_package did not find the installed package" "$log"
read -r cmake_version cmake_include < <(sed -n 's/^-- package //p' "$log") || true
[ "$cmake_version" = "$version" ] || fail "CMake package version '$cmake_version', expected $version" "$log"
[ "$(realpath "$cmake_include")" = "$(realpath "$prefix/include")" ] ||
  fail "CMake package includes '$cmake_include', expected $prefix/include" "$log"
echo "CMake package $cmake_version, includes $cmake_include"

export PKG_CONFIG_PATH=$prefix/share/pkgconfig
pc_version=$(pkg-config --modversion bounded_array)
pc_cflags=$(pkg-config --cflags bounded_array)
[ "$pc_version" = "$version" ] || { echo "pkg-config version '$pc_version', expected $version"; exit 1; }
pc_include=${pc_cflags#-I}
pc_include=${pc_include%% }
[ "$(realpath "$pc_include")" = "$(realpath "$prefix/include")" ] ||
  { echo "pkg-config cflags '$pc_cflags', expected -I$prefix/include"; exit 1; }
echo "pkg-config $pc_version, $pc_cflags"

echo "== configuring the release preset without GoogleTest"
if (cd "$src" && cmake --preset release) >"$log" 2>&1; then
  fail "the release preset configured without GoogleTest" "$log"
fi
grep -q 'GoogleTest not found' "$log" || fail "configuring failed, but not on GoogleTest" "$log"
grep -A4 'CMake Error' "$log"
