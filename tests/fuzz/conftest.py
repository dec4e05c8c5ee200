import fuzz_parent


def pytest_terminal_summary(terminalreporter):
    stats = fuzz_parent.Stats
    if stats.calls or stats.runs:
        terminalreporter.write_line(
            f"fuzz: {stats.calls} calls and {stats.runs} exit runs, seed {fuzz_parent.SEED}, "
            f"{fuzz_parent.EXAMPLES} random examples per operation")
