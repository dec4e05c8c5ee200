#!/usr/bin/env bash
# board/build.sh py38|py311 [JOBS]: cross-build every module for 64-bit Arm,
# release-built (optimised, stripped), in build/board/<target>-aarch64/.
#   py38:  CPython 3.8 in the Debian 11 chroot (GCC 10, glibc 2.31, the
#          oldest board systems), against the 3.8 headers of the Python
#          version manager made fit for aarch64;
#   py311: Debian 12's python3.11 in the Debian 12 chroot, with the GoogleTest
#          binaries for the emulated runs.
# Configures only when the folder has no cache; CMake itself re-runs when the
# CMake files change.
set -euo pipefail
target=$1
jobs=${2:-$(nproc)}
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build/board/$target-aarch64

case $target in
  py38)
    suite=bullseye version=3.8
    py38=${PY38:-$(ls -d "$HOME"/.pyenv/versions/3.8*/bin/python3.8 2>/dev/null | head -1)}
    [ -x "$py38" ] || { echo "No CPython 3.8 here (PY38=...): its headers are needed for the 3.8 build." >&2; exit 1; }
    include=$top/build/board/python3.8-aarch64/include/python3.8
    if [ ! -e "$include/.made" ]; then
      rm -rf "$include" && mkdir -p "$(dirname "$include")"
      cp -r "$("$py38" -c 'import sysconfig; print(sysconfig.get_paths()["include"])')" "$include"
      # The headers are the same on both machines but for pyconfig.h: no
      # x86 inline assembly, and wchar_t (unsigned 32-bit on aarch64) serves
      # as Py_UNICODE, as Debian's arm64 pyconfig.h has it.
      sed -i -e 's|^#define HAVE_GCC_ASM_FOR_X64 1|/* #undef HAVE_GCC_ASM_FOR_X64 */|' \
             -e 's|^#define HAVE_GCC_ASM_FOR_X87 1|/* #undef HAVE_GCC_ASM_FOR_X87 */|' \
             -e 's|^/\* #undef HAVE_USABLE_WCHAR_T \*/|#define HAVE_USABLE_WCHAR_T 1|' "$include/pyconfig.h"
      touch "$include/.made"
    fi
    # Debian 11 has no sip-module; the header is the same for every machine.
    if [ ! -e "$out/sip/sip.h" ]; then
      mkdir -p "$out/sip"
      sip-module --sip-h --abi-version 12 --target-dir "$out/sip" PyQt5.sip
    fi
    # Debian 12's pybind11, as the other builds have it, not Debian 11's 2.6:
    # 2.6 reads an error's message as UTF-8 when it is raised, and a message
    # holding a host's lone surrogate becomes its own RuntimeError.
    pybind11=$out/pybind11
    if [ ! -e "$pybind11/.made" ]; then
      rm -rf "$pybind11" && mkdir -p "$pybind11/include" "$pybind11/lib/cmake"
      cp -r /usr/include/pybind11 "$pybind11/include/"
      cp -r /usr/lib/cmake/pybind11 "$pybind11/lib/cmake/"
      touch "$pybind11/.made"
    fi
    configure=(-Dpybind11_DIR="$pybind11/lib/cmake/pybind11")
    grep -qx "pybind11_DIR:[A-Z]*=$pybind11/lib/cmake/pybind11" "$out/CMakeCache.txt" 2>/dev/null || rm -f "$out/CMakeCache.txt"
    ;;
  py311)
    suite=bookworm version=3.11 include=/usr/include/python3.11 configure=() ;;
  *) echo "usage: $0 py38|py311 [JOBS]" >&2; exit 2 ;;
esac

"$top/board/chroot.sh" $suite
if [ ! -e "$out/CMakeCache.txt" ]; then
  "$top/board/chroot.sh" $suite run cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/board/toolchain-aarch64.cmake" \
    -DCMAKE_PROJECT_INCLUDE="$top/board/target-python.cmake" \
    -DTARGET_PYTHON_VERSION=$version -DTARGET_PYTHON_INCLUDE="$include" "${configure[@]}" >/dev/null
fi
"$top/board/chroot.sh" $suite run cmake --build "$out" -j "$jobs"
