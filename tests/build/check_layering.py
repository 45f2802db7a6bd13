#!/usr/bin/env python3
"""Fails when a folder includes a header of a folder above it.

    check_layering.py SOURCE_ROOT

The folders, lowest first; a folder may include its own level and those below:
platform -> outside -> framework/{net,services} -> framework/paint ->
framework/skin -> framework/widgets -> odctrl -> game -> table.
"""
import os
import re
import sys

LEVELS = [
    ('platform',),
    ('outside',),
    ('framework/net', 'framework/services'),
    ('framework/paint',),
    ('framework/skin',),
    ('framework/widgets',),
    ('odctrl',),
    ('game',),
    ('table',),
]
# Quoted includes name a header from the source root, or from platform/ for the
# Win32 layer ("afx/...").
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = ('.h', '.hpp', '.cpp', '.c', '.inl', '.rc')


def level_of(path):
    """The level of a path relative to the source root, or None when unranked."""
    for i, folders in enumerate(LEVELS):
        for f in folders:
            if path == f or path.startswith(f + '/'):
                return i
    return None


def header_level(root, including_dir, name):
    if name.startswith('afx/'):
        return level_of('platform/' + name)
    # A name relative to the including file's folder stays in its folder.
    if os.path.exists(os.path.join(root, including_dir, name)) and '/' not in name:
        return None
    return level_of(name)


def violations(root):
    found = []
    for folders in LEVELS:
        for top in folders:
            for dirpath, _, files in os.walk(os.path.join(root, top)):
                rel_dir = os.path.relpath(dirpath, root).replace(os.sep, '/')
                own = level_of(rel_dir)
                for f in files:
                    if not f.endswith(SOURCES):
                        continue
                    path = os.path.join(dirpath, f)
                    with open(path, encoding='utf-8', errors='replace') as src:
                        for n, line in enumerate(src, 1):
                            m = INCLUDE.match(line)
                            if not m:
                                continue
                            lvl = header_level(root, rel_dir, m.group(1))
                            if lvl is not None and own is not None and lvl > own:
                                found.append('%s/%s:%d includes "%s" (%s above %s)' % (
                                    rel_dir, f, n, m.group(1), '/'.join(LEVELS[lvl]),
                                    '/'.join(LEVELS[own])))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    bad = violations(root)
    for b in bad:
        print(b)
    print('%d include(s) against the layering' % len(bad))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
