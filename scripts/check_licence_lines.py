#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file of the repository does not name its licence.

Every C++ source and header, script and CMake file starts with the SPDX line of the program's
licence (after the #! line of a script), so that a file copied out of the tree still says
under which terms it may be used.

    scripts/check_licence_lines.py ROOT
"""
import pathlib
import sys

LICENCE = "SPDX-License-Identifier: GPL-3.0-or-later"
SUFFIXES = {".cpp", ".hpp", ".py", ".sh", ".cmake"}
SKIPPED = {"build", "workdir"}


def sources(root):
    for path in sorted(root.rglob("*")):
        parts = path.relative_to(root).parts
        if any(part in SKIPPED or part.startswith(".") for part in parts[:-1]):
            continue
        if path.is_file() and (path.suffix in SUFFIXES or path.name == "CMakeLists.txt"):
            yield path


def names_its_licence(path):
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    if lines and lines[0].startswith("#!"):
        lines = lines[1:]
    return bool(lines) and LICENCE in lines[0]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    missing = [path.relative_to(root) for path in sources(root) if not names_its_licence(path)]
    for path in missing:
        print(f"{path}: the first line does not say \"{LICENCE}\"")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
