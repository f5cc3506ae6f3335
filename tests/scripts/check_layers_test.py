#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer check passes on a tree whose includes point down and fails, naming the file, on
one that includes a header of a layer above its own. Usage: check_layers_test.py SCRIPT"""
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(sys.argv[1]).parent))
import check_layers  # noqa: E402


def run(root: Path):
    return subprocess.run([sys.executable, sys.argv[1], str(root)], capture_output=True, text=True)


def tree(include_in_core: str) -> Path:
    root = Path(tempfile.mkdtemp(prefix="quillon-layers"))
    for layer in check_layers.MAY_USE:
        (root / layer).mkdir(parents=True, exist_ok=True)
    (root / "windows" / "main_window.hpp").write_text("#pragma once\n")
    (root / "portfolio" / "loan_session.hpp").write_text('#include "core/decimal.hpp"\n')
    (root / "core" / "decimal.hpp").write_text(include_in_core)
    return root


def main():
    down = run(tree("#pragma once\n"))
    if down.returncode != 0:
        print("a tree whose includes point down was refused:\n" + down.stdout)
        return 1
    up = run(tree('#include "windows/main_window.hpp"\n'))
    if up.returncode == 0 or "core/decimal.hpp" not in up.stdout:
        print("an include from core into windows was not found:\n" + up.stdout)
        return 1
    print("the layer check passes downward includes and refuses an upward one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
