#!/bin/bash
# Makes the emulated arm64 root of a Debian suite once, in build/board/root-<suite>-arm64:
#   board/emu-root.sh bookworm|bullseye [--fresh]
# The packages are only extracted (maintainer scripts under qemu take ten
# times as long); the few things those scripts would do and the run needs are
# done here instead. A root is reused while its package list is unchanged.
set -euo pipefail
. "$(dirname "$0")/emu-common.sh"

suite=${1:?usage: emu-root.sh bookworm|bullseye [--fresh]}
# What running the suite needs: the interpreter and toolkits, the test tools
# (nm for the export check), an X server.
packages="base-files base-passwd bash coreutils dash mawk sed grep findutils util-linux bsdextrautils
  libc-bin procps binutils python3 python3-pyqt5 python3-tk python3-pil python3-pil.imagetk python3-matplotlib
  python3-av tkcalendar python3-pytest python3-pytestqt python3-hypothesis xvfb xauth fontconfig"
case $suite in
    bookworm)
        # pip and venv for the wheel's install; pytest's own backports.
        packages="$packages python3-venv python3-pip python3-exceptiongroup python3-tomli"
        suites="bookworm bookworm-updates bookworm-security" ;;
    bullseye)
        # Debian 11 has no tkcalendar: bookworm's (pure Python) is added below, as pip would add it.
        packages=${packages/ tkcalendar/ python3-babel}
        # Its security suite lists arm64 packages the archive does not serve.
        suites="bullseye bullseye-updates" ;;
    *) emu_die "unknown suite $suite (bookworm or bullseye)" ;;
esac
packages=$(echo $packages)
root=$(emu_root_dir "$suite")
stamp=$root/.emu-root

# One maker per root at a time; a second caller waits and finds it made.
mkdir -p "$EMU_BOARD"
exec 9>"$root.lock"
flock 9
if [ "${2:-}" != --fresh ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$packages" ]; then
    exit 0
fi
emu_tools
emu_binfmt
emu_no_mounts_under "$root" || emu_die "something is mounted under $root; not touching it"
sources=
for s in $suites; do
    base=$(board_archive "$s")
    sources+="deb $base $s main"$'\n'
done
rm -rf "$root"
start=$(date +%s)
emu_say "making the $suite arm64 root (extract only)"
echo "$sources" | mmdebstrap --variant=extract --architectures=arm64 \
    --include="${packages// /,}" "$suite" "$root" - >&2

# What the skipped maintainer scripts would have left that the run needs.
[ -e "$root/bin/sh" ] || ln -s dash "$root/bin/sh"
[ -e "$root/usr/bin/awk" ] || ln -s mawk "$root/usr/bin/awk"
cp "$root/usr/share/base-passwd/passwd.master" "$root/etc/passwd"
cp "$root/usr/share/base-passwd/group.master" "$root/etc/group"
if [ "$suite" = bullseye ]; then
    (cd "$EMU_BOARD" && apt-get download -qq tkcalendar && dpkg-deb -x tkcalendar_*_all.deb "$root" && rm tkcalendar_*_all.deb)
fi
# numpy finds BLAS and LAPACK through the links the alternatives system makes.
lib=$root/usr/lib/aarch64-linux-gnu
for so in libblas.so.3 liblapack.so.3; do
    target=$(cd "$lib" && ls -d */"$so" 2>/dev/null | sort | head -1)
    [ -n "$target" ] && [ ! -e "$lib/$so" ] && ln -s "$target" "$lib/$so"
done
emu_run "$suite" -- /bin/sh -ec '
    ldconfig
    fc-cache -s >/dev/null 2>&1 || true
    python3 -c "import matplotlib.pyplot"
'
echo "$packages" > "$stamp"
emu_say "$suite root made in $(( $(date +%s) - start )) s ($(du -sh "$root" | cut -f1))"
