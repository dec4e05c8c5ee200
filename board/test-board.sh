#!/bin/bash
# make test-board: the suite on 64-bit Arm under qemu, in emulated Debian roots.
#   bookworm (python3.11): CTest of the cross build, every pytest test with the
#     3.11 aarch64 modules, the hostile-call harness, and the cp311 aarch64
#     wheel installed with pip into a fresh virtual environment;
#   bullseye (python3.9, PyQt5 5.15.2, matplotlib 3.3, glibc 2.31): every
#     pytest test with the modules built for 3.8, which warn and load there.
# Settings: BOARD_FUZZ=0 leaves the harness out; BOARD_FUZZ_BULLSEYE=1 runs it
# in bullseye too; BOARD_STEPS picks steps (ctest bookworm fuzz wheel bullseye);
# BOARD_TESTS gives pytest paths (and options) for the bookworm and bullseye
# suites in place of the whole suite without the harness, for a quicker rerun;
# BOARD_FUZZ_ARGS (e.g. "-k 'GaugeControl or StepDrive'") runs a part of the
# harness, logged as fuzz-bookworm-part; BOARD_PY311_BUILD and BOARD_PY38_BUILD
# take other build folders;
# FUZZ_* are handed to the harness. Logs and times: build/board/emu-logs/.
set -euo pipefail
. "$(dirname "$0")/emu-common.sh"

B311=${BOARD_PY311_BUILD:-$EMU_BOARD/py311-aarch64}
B38=${BOARD_PY38_BUILD:-$EMU_BOARD/py38-aarch64}
WHEELS=$EMU_BOARD/wheels
LOGS=$EMU_BOARD/emu-logs
TIMES=$LOGS/times.txt
STEPS=${BOARD_STEPS:-ctest bookworm fuzz wheel bullseye}
[ "${BOARD_FUZZ:-1}" = 0 ] && STEPS=${STEPS/fuzz/}
JOBS=${JOBS:-$(nproc)}
SUITE=${BOARD_TESTS:---ignore=fuzz}
# Inside a root, xvfb-run sees only the root's own /tmp, not the host's X
# locks, while the servers share one socket namespace: each run starts its
# search for a free display at a number of its own.
XVFB="xvfb-run -a -n $((200 + $$ % 700)) -s \"-screen 0 1600x900x24\""
# Under emulation: few random examples, long time limits.
FUZZ_ENV=(-e FUZZ_EXAMPLES="${FUZZ_EXAMPLES:-5}" -e FUZZ_TIME_SCALE="${FUZZ_TIME_SCALE:-6}"
          -e FUZZ_SEED="${FUZZ_SEED:-20240611}" -e FUZZ_EXIT_RUNS="${FUZZ_EXIT_RUNS:-12}")
mkdir -p "$LOGS"
failed=()

want() { [[ " $STEPS " == *" $1 "* ]]; }

# step NAME COMMAND...: runs a step with its output in its log; records its time and outcome.
step() {
    local name=$1 start rc=0; shift
    start=$(date +%s)
    emu_say "$name ..."
    "$@" > "$LOGS/$name.log" 2>&1 || rc=$?
    local took=$(( $(date +%s) - start ))
    local summary
    summary=$(grep -E "^(=+ )?[0-9]+ (passed|failed)|tests passed|tests failed|^imported|^FAILED" "$LOGS/$name.log" | tail -1 || true)
    printf '%s %-16s %5d s  %s  %s\n' "$(date +%H:%M)" "$name" "$took" "$([ $rc = 0 ] && echo ok || echo FAILED)" "$summary" | tee -a "$TIMES" >&2
    [ $rc = 0 ] || failed+=("$name (build/board/emu-logs/$name.log)")
}

modules_of() { ls "$1"/modules/*.so 2>/dev/null | wc -l; }

# The tree at its own path, with build/ replaced by the build under test: every
# path a test takes under build/ (modules, test modules) is that build's.
tree_binds() { echo "-b $EMU_TOP:$EMU_TOP -b $1:$EMU_TOP/build"; }

pytest_in() {   # SUITE BUILD_VIEW ARGS...: pytest inside the root, on the given build
    local suite=$1 view=$2; shift 2
    # shellcheck disable=SC2046
    emu_run "$suite" $(tree_binds "$view") -e TESSAL_MODULES="$EMU_TOP/build/modules" "${FUZZ_ENV[@]}" -- \
        /bin/sh -c "cd '$EMU_TOP/tests' && $XVFB python3 -m pytest -p no:cacheprovider -q -rsxX $*"
}

# CTest on the host, each GoogleTest binary run by qemu with the bookworm root's libraries.
run_ctest() {
    QEMU_LD_PREFIX=$(emu_root_dir bookworm) ctest --test-dir "$B311" --output-on-failure -j "$JOBS"
}

# The cp311 aarch64 wheel into a fresh virtual environment: pip installs it,
# and every module it holds imports from there (the toolkits are the root's own).
run_wheel() {
    local wheel
    wheel=$(ls "$WHEELS"/*-cp311-*aarch64*.whl 2>/dev/null | head -1)
    [ -n "$wheel" ] || { echo "no cp311 aarch64 wheel in $WHEELS"; return 1; }
    emu_run bookworm -b "$WHEELS:/wheels" -b "$EMU_TOP/sim:/sim" -- /bin/sh -ec "
        python3 -m venv --system-site-packages /tmp/venv
        /tmp/venv/bin/pip install --no-index --no-cache-dir -q '/wheels/$(basename "$wheel")'
        cd /tmp && QT_QPA_PLATFORM=offscreen PYTHONPATH=/sim $XVFB /tmp/venv/bin/python - <<'EOF'
import glob, importlib, os, sys, sysconfig
site = sysconfig.get_paths()['platlib']
names = sorted(os.path.basename(p).split('.')[0] for p in glob.glob(os.path.join(site, '*.so')))
assert len(names) == 56, names
for name in names:
    module = importlib.import_module(name)
    assert module.__file__.startswith(site), module.__file__
print('imported', len(names), 'modules from the wheel in', site)
EOF"
}

# The 3.8 build as 3.9 sees it: the modules under the plain .so suffix every
# interpreter accepts (3.9 would pass over a cpython-38 name), hard links.
py38_view() {
    local view=$EMU_BOARD/emu-py38-view d so
    rm -rf "$view"
    for d in modules test_modules test_modules/other_python; do
        mkdir -p "$view/$d"
        for so in "$B38/$d"/*.so; do
            [ -e "$so" ] && ln "$so" "$view/$d/$(basename "$so" | cut -d. -f1).so"
        done
    done
    ln "$B38/deliverables.txt" "$view/"
    echo "$view"
}

emu_tools
emu_binfmt
want bookworm || want fuzz || want wheel || want ctest && step root-bookworm "$(dirname "$0")/emu-root.sh" bookworm
want bullseye && step root-bullseye "$(dirname "$0")/emu-root.sh" bullseye
[ ${#failed[@]} = 0 ] || { emu_say "failed: ${failed[*]}"; exit 1; }

if want ctest || want bookworm || want fuzz; then
    [ "$(modules_of "$B311")" -ge 56 ] || emu_die "the 3.11 aarch64 modules are missing from $B311 (make board)"
fi
want ctest && step ctest-bookworm run_ctest
want bookworm && step pytest-bookworm pytest_in bookworm "$B311" "$SUITE"
want fuzz && step "fuzz-bookworm${BOARD_FUZZ_ARGS:+-part}" pytest_in bookworm "$B311" fuzz "${BOARD_FUZZ_ARGS:-}"
want wheel && step wheel-bookworm run_wheel
if want bullseye; then
    [ "$(modules_of "$B38")" -ge 56 ] || emu_die "the 3.8 aarch64 modules are missing from $B38 (make board)"
    view=$(py38_view)
    step pytest-bullseye pytest_in bullseye "$view" "$SUITE"
    [ "${BOARD_FUZZ_BULLSEYE:-0}" = 1 ] && step fuzz-bullseye pytest_in bullseye "$view" fuzz
fi

if [ ${#failed[@]} -gt 0 ]; then
    emu_say "failed: ${failed[*]}"
    exit 1
fi
emu_say "all emulated runs passed (times in $TIMES)"
