"""Waiting on a state rather than for a time, for the end-to-end tests."""

import time


def until(what, probe, timeout=15.0, step=0.05):
    """Polls `probe` until it gives a true value; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)
