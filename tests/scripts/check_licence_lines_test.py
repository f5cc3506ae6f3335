#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence check on a small tree of its own: it passes files that name the licence on their
first line (after a #! line), and fails on a file that names it later or not at all."""
import pathlib
import subprocess
import sys
import tempfile

LINE = "SPDX-License-Identifier: GPL-3.0-or-later"


def run(check, root):
    return subprocess.run([sys.executable, check, str(root)], capture_output=True, text=True)


def main():
    check = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "core").mkdir()
        (root / "core" / "a.cpp").write_text(f"// {LINE}\nint a;\n")
        (root / "run.sh").write_text(f"#!/bin/sh\n# {LINE}\necho\n")
        (root / "data.txt").write_text("not a source\n")
        (root / "build").mkdir()
        (root / "build" / "generated.cpp").write_text("int generated;\n")
        passed = run(check, root)
        if passed.returncode != 0:
            print("a tree whose sources all name the licence was refused:", passed.stdout)
            return 1
        (root / "core" / "b.hpp").write_text(f"#pragma once\n// {LINE}\n")
        (root / "CMakeLists.txt").write_text("project(x)\n")
        refused = run(check, root)
        if refused.returncode == 0 or "core/b.hpp" not in refused.stdout \
                or "CMakeLists.txt" not in refused.stdout:
            print("files without the licence on their first line passed:", refused.stdout)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
