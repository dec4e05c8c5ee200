"""Every deliverable under hostile calls: no crash, no hang, no leaked internals, still usable after.

The groups run in child processes, all started at once on a pool as wide as the
machine; each test waits for its own group's result. FUZZ_SEED, FUZZ_SCALE
(examples x scale) and FUZZ_EXAMPLES set the run (README.md in this folder).
"""

import concurrent.futures
import os
import threading

import pytest

import fuzz_parent
from fuzz_rows import all_rows

ROWS = all_rows()
_pool = None
_lock = threading.Lock()
_groups, _exits = {}, {}
# Filled at collection with the rows whose tests are selected.
SELECTED_GROUPS, SELECTED_EXITS = set(), set()


def _start_all():
    """Submits every selected group and exit run the first time a test asks."""
    global _pool
    with _lock:
        if _pool is None:
            _pool = concurrent.futures.ThreadPoolExecutor(max_workers=max(2, len(os.sched_getaffinity(0))))
            # The slowest first: the exit runs, then the rows with most operations.
            for name, row in ROWS.items():
                if row.exit_run and name in SELECTED_EXITS:
                    _exits[name] = _pool.submit(fuzz_parent.run_exit, name)
            for name in sorted(SELECTED_GROUPS, key=lambda n: -len(ROWS[n].ops)):
                _groups[name] = _pool.submit(fuzz_parent.run_group, name)


def _param(row, op):
    marks = [pytest.mark.xfail(reason=op.xfail, strict=False)] if op.xfail else []
    return pytest.param(row.name, op.name, marks=marks, id=f"{row.name}.{op.name}")


@pytest.mark.parametrize("row_name, op_name", [_param(row, row.op(name)) for row in ROWS.values()
                                               for name in row.op_names()])
def test_hostile_calls(row_name, op_name):
    _start_all()
    result = _groups[row_name].result()[op_name]
    if result["status"] != "pass":
        pytest.fail(f"{result['status']}: {result['detail']}", pytrace=False)


@pytest.mark.parametrize("row_name", [
    pytest.param(row.name, id=row.name,
                 marks=[pytest.mark.xfail(reason=row.exit_xfail, strict=False)] if row.exit_xfail else [])
    for row in ROWS.values() if row.exit_run])
def test_exit_while_callbacks_run(row_name):
    _start_all()
    bad = _exits[row_name].result()
    if bad:
        pytest.fail(f"{len(bad)} of {fuzz_parent.EXIT_RUNS} runs did not exit cleanly; first:\n{bad[0]}",
                    pytrace=False)
