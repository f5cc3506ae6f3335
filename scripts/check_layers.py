#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes a header of a layer it may not use.

Each folder of the sources is one layer; the table says which folders a layer's files may
include from. A layer may always include its own headers. Tests and benchmarks may include
anything. Usage: check_layers.py [SOURCE_ROOT]
"""
import re
import sys
from pathlib import Path

# Layer -> the layers under it that it may use. Arrows point down only:
#   core <- report, store <- support <- portfolio, ui <- editors, viewer, charts <- windows
#   <- main
#   and cli on portfolio; translation (the catalogues of the user's language, on Qt Core) sits on
#   core and serves ui and cli.
MAY_USE = {
    "core": set(),
    "report": {"core"},
    "store": {"core"},
    "support": {"core", "store"},
    "portfolio": {"core", "report", "store", "support"},
    "translation": {"core"},
    "ui": {"core", "store", "support", "translation"},
    "editors": {"core", "report", "store", "support", "portfolio", "translation", "ui"},
    "viewer": {"core", "report", "store", "support", "translation", "ui"},
    "charts": {"core", "report", "store", "support", "portfolio", "translation", "ui"},
    "windows": {"core", "report", "store", "support", "portfolio", "translation", "ui", "editors",
                "viewer", "charts"},
    "main": {"core", "report", "store", "support", "portfolio", "translation", "ui", "editors",
             "viewer", "charts", "windows"},
    "cli": {"core", "report", "store", "support", "portfolio", "translation"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(relative: str):
    """The layer a path (relative to the source root) belongs to: its folder."""
    folder = str(Path(relative).parent)
    return folder if folder in MAY_USE else None


def violations(root: Path):
    found = []
    for layer in MAY_USE:
        for source in sorted((root / layer).glob("*.[ch]pp")):
            for header in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if "/" not in header:
                    continue  # written by the build (program_version.hpp)
                target = layer_of(header)
                if target is None:
                    found.append(f"{source.relative_to(root)}: includes \"{header}\", "
                                 "which is in no layer")
                elif target != layer and target not in MAY_USE[layer]:
                    found.append(f"{source.relative_to(root)}: includes \"{header}\" "
                                 f"({target}), which the layer {layer} may not use")
    return found


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    missing = [layer for layer in MAY_USE if not (root / layer).is_dir()]
    if missing:
        print("layer folders missing: " + ", ".join(missing))
        return 1
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layer table in scripts/check_layers.py")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
