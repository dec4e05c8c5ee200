import fuzz_parent


def pytest_terminal_summary(terminalreporter):
    stats = fuzz_parent.Stats
    if stats.calls or stats.runs:
        terminalreporter.write_line(
            f"fuzz: {stats.calls} calls and {stats.runs} exit runs, seed {fuzz_parent.SEED}, "
            f"{fuzz_parent.EXAMPLES} random examples per operation")
    for text in stats.not_ours:
        terminalreporter.write_line(f"fuzz: the interpreter's or the toolkit's: {text}")


def pytest_collection_finish(session):
    """Only the rows whose tests were selected (-k, a node id) are run."""
    import test_fuzz
    for item in session.items:
        spec = getattr(item, "callspec", None)
        if spec is not None and "row_name" in spec.params and item.module is test_fuzz:
            (test_fuzz.SELECTED_EXITS if item.originalname == "test_exit_while_callbacks_run"
             else test_fuzz.SELECTED_GROUPS).add(spec.params["row_name"])
