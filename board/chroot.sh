#!/usr/bin/env bash
# board/chroot.sh SUITE: make the amd64 build chroot with the arm64 cross
# toolchain and the target's -dev packages, once; later runs reuse it.
#   bullseye: GCC 10 and glibc 2.31, the oldest board systems (CPython 3.8 modules)
#   bookworm: Debian 12's python3.11 (its modules and the GoogleTest binaries)
# board/chroot.sh SUITE run CMD...: run CMD in it as root, with this tree
# mounted at the same path so build folders read the same inside and out.
set -euo pipefail
suite=$1; shift
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build/board/chroot-$suite
. "$top/board/mirror.sh"

case $suite in
  bullseye) extra=ccache ;;
  bookworm) extra="libpython3.11-dev:arm64 sip-tools ccache" ;;
  *) echo "unknown suite $suite" >&2; exit 2 ;;
esac

if [ ! -e "$dir/.made" ]; then
  mirror=$(board_archive "$suite")
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  echo "Making the $suite build chroot in $dir (a few minutes, once)"
  # The release alone: the modules are built against what every system of
  # the suite has.
  mmdebstrap --quiet --variant=apt --architectures=amd64,arm64 \
    --include="crossbuild-essential-arm64,cmake,make,python3,pybind11-dev,qtbase5-dev:arm64,libgtest-dev:arm64,libcrypt-dev:arm64,${extra// /,}" \
    "$suite" "$dir" "$mirror"
  touch "$dir/.made"
fi

[ "${1-}" = run ] || exit 0
shift
# A private mount namespace: the mounts go away with the command.
exec unshare -m -- bash -euc '
  dir=$1 top=$2; shift 2
  mount --make-rprivate /
  mkdir -p "$dir$top" "$dir/root/.pyenv"
  mount --bind "$top" "$dir$top"
  mount -t proc proc "$dir/proc"
  mount --rbind /dev "$dir/dev"
  exec chroot "$dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    CCACHE_DIR="$top/build/board/ccache" "$@"
' bash "$dir" "$top" "$@"
