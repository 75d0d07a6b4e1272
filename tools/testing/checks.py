"""The tally of the check programs (check_pe.py, check_release.py,
app/win32/tests/check_setup.py): one line a check, "ok" or "FAIL" and what was
checked, and at the end an exit status that is the number that failed."""

import sys

failures = 0


def check(ok, what):
    global failures
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    failures += 0 if ok else 1


def finish(name):
    print(f"{name}: {failures} failed", flush=True)
    sys.exit(failures)
