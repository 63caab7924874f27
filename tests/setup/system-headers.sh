#!/usr/bin/env bash
# A precompiled header survives a header of the system replaced by one with an older time, as a
# package update leaves it: with each compiler a small build of its own precompiles <string> the
# way the game's targets do, then, in a mount namespace of its own that nobody else sees, a copy
# of a header <string> includes is put in the header's place, older than the precompiled one,
# once as it was and once with a line more; a source is edited and built again, and it has to
# build and to see the copy's line. Where no mount namespace can be made, it skips (77). First,
# no target of the project may precompile headers another way.
set -euo pipefail
source=$1
# Every precompiled header of the project is made through that way, or reused from one that is.
plain=$(grep -rn --include=CMakeLists.txt --include='*.cmake' --exclude-dir='build*' \
    --exclude-dir=.git 'target_precompile_headers(' "$source" |
    grep -v -e 'REUSE_FROM' -e '^[^:]*/cmake/PrecompiledHeaders.cmake:' || true)
[ -z "$plain" ] || {
    echo "FAIL: precompiled headers not made by snake_precompile_headers: $plain" >&2
    exit 1
}
if [ "${2:-}" != --inside ]; then
    exec sh "$source/tests/disk-full.sh" bash "$0" "$source" --inside
fi
fail() { echo "FAIL: $*" >&2 && exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
header=$(printf '#include <string>\n' | g++ -std=c++20 -x c++ -E -H - 2>&1 >/dev/null |
    grep -o '/[^ ]*/bits/pthreadtypes\.h$' | head -n 1) ||
    fail "<string> includes no bits/pthreadtypes.h here"

mkdir "$work/src"
cat >"$work/src/CMakeLists.txt" <<EOC
cmake_minimum_required(VERSION 3.25)
project(Stamped LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
include("$source/cmake/PrecompiledHeaders.cmake")
add_library(stamped STATIC stamped.cpp)
snake_precompile_headers(stamped <string>)
EOC
# edit CHECK: the source edited, with the preprocessor lines CHECK. It names a type of the header
# that is replaced, which has clang look at the header again.
edit() {
    printf '#include <string>\n%s\npthread_mutex_t stamped_lock;\n%s\n' "$1" \
        "std::string stamped() { return \"$step\"; }" >"$work/src/stamped.cpp"
}
step=first && edit ""

# build FOLDER: builds it, its log kept, or fails showing the log's end.
build() {
    cmake --build "$1" >"$work/build.log" 2>&1 ||
        fail "the build after $step failed; the end of its log: $(tail -n 15 "$work/build.log")"
}
for compiler in g++ clang++; do
    command -v "$compiler" >/dev/null || fail "$compiler is missing"
    folder=$work/build-$compiler
    cmake -S "$work/src" -B "$folder" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
        >"$work/configure.log" 2>&1 || fail "configuring with $compiler: $(tail "$work/configure.log")"
    step="the first build with $compiler" && build "$folder"
    precompiled=$(find "$folder" -name 'cmake_pch.hxx.[gp]ch')
    for copy in same changed; do
        cp "$header" "$work/copy.h"
        with="" without=""
        if [ "$copy" = changed ]; then
            echo '#define STAMPED_HEADER_COPY 1' >>"$work/copy.h"
            with='#ifndef STAMPED_HEADER_COPY
#error the build used the header as it was before it was replaced
#endif'
            without='#ifdef STAMPED_HEADER_COPY
#error the build kept the copy of the header after it was put back
#endif'
        fi
        touch -d "@$(($(stat -c %Y "$precompiled") - 3600))" "$work/copy.h"
        mount --bind "$work/copy.h" "$header"
        step="an older $copy copy of $header with $compiler" && edit "$with" && build "$folder"
        umount "$header"
        step="$header put back with $compiler" && edit "$without" && build "$folder"
        echo "built with $compiler after an older $copy copy of $header came and went"
    done
done
