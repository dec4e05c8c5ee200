# Shared by the emulated-root scripts (sourced): paths, the host tools, arm64
# programs through binfmt_misc, and a command run inside a root.

EMU_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
EMU_BOARD=$EMU_TOP/build/board
. "$EMU_TOP/board/mirror.sh"
EMU_TOOLS="mmdebstrap qemu-user-static binfmt-support arch-test"

emu_say() { echo "[board-emu] $*" >&2; }
emu_die() { emu_say "$*"; exit 1; }

emu_root_dir() { echo "$EMU_BOARD/root-$1-arm64"; }

# Host packages the emulated runs need, installed when missing (never an upgrade).
emu_tools() {
    local missing=() p
    for p in $EMU_TOOLS; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    emu_say "installing ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-upgrade "${missing[@]}" >/dev/null
}

# Arm64 programs run directly: binfmt_misc mounted and qemu-aarch64 enabled
# (its interpreter is opened at registration, so roots need no qemu copy).
emu_binfmt() {
    local dir=/proc/sys/fs/binfmt_misc
    [ -e $dir/register ] || mount -t binfmt_misc binfmt_misc $dir || emu_die "cannot mount binfmt_misc"
    if ! grep -qx enabled $dir/qemu-aarch64 2>/dev/null; then
        update-binfmts --enable qemu-aarch64 || emu_die "cannot enable qemu-aarch64 in binfmt_misc"
    fi
    grep -q "^flags:.*F" $dir/qemu-aarch64 || emu_die "qemu-aarch64 is registered without the F flag"
}

# Mounts left in the host's namespace would make a root unsafe to delete.
emu_no_mounts_under() {
    ! findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)"
}

# emu_run SUITE [-b HOST_DIR:INSIDE_DIR]... [-e NAME=VALUE]... -- COMMAND...
# Runs COMMAND as root inside the suite's root, in a private mount namespace:
# /proc, /sys, /dev, a fresh /tmp and the binds exist only there, so they are
# gone when the command ends, however it ends.
emu_run() {
    local suite=$1; shift
    local root binds=() envs=()
    root=$(emu_root_dir "$suite")
    [ -x "$root/usr/bin/python3" ] || emu_die "no $suite root at $root (board/emu-root.sh $suite)"
    while [ $# -gt 0 ]; do
        case $1 in
            -b) binds+=("$2"); shift 2 ;;
            -e) envs+=("$2"); shift 2 ;;
            --) shift; break ;;
            *) emu_die "emu_run: unknown option $1" ;;
        esac
    done
    unshare -m --propagation private -- /bin/bash -euc '
        root=$1; nbinds=$2; shift 2
        binds=("${@:1:$nbinds}"); shift "$nbinds"
        undo() {
            local i
            for ((i = ${#binds[@]} - 1; i >= 0; i--)); do umount -R "$root${binds[i]#*:}" 2>/dev/null || true; done
            umount -R "$root/tmp" "$root/dev" "$root/sys" "$root/proc" 2>/dev/null || true
        }
        trap undo EXIT
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        for b in "${binds[@]}"; do
            mkdir -p "$root${b#*:}"
            mount --bind "${b%%:*}" "$root${b#*:}"
        done
        chroot "$root" "$@"
    ' emu-run "$root" "${#binds[@]}" "${binds[@]}" \
        /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${envs[@]}" "$@"
}
