#!/usr/bin/env python3
"""Running the tests straight from CTest, as the README allows, leaves no
Python cache beside the scripts: every test preset sends the caches of the
Python tests and of the scripts they start into the build tree.

    test_preset_caches.py SOURCE_ROOT
"""
import json
import os
import sys
import unittest

ROOT = None
CACHE_VARIABLE = "PYTHONPYCACHEPREFIX"


def presets():
    with open(os.path.join(ROOT, "CMakePresets.json")) as f:
        return json.load(f)["testPresets"]


def environment(preset, by_name):
    """The preset's environment with what it inherits, nearer entries first."""
    env = {}
    parents = preset.get("inherits", [])
    for name in [parents] if isinstance(parents, str) else parents:
        for k, v in environment(by_name[name], by_name).items():
            env.setdefault(k, v)
    env.update(preset.get("environment", {}))
    return env


class PresetCaches(unittest.TestCase):
    def test_every_test_preset_keeps_python_caches_in_the_build_tree(self):
        all_presets = presets()
        by_name = {p["name"]: p for p in all_presets}
        shown = [p for p in all_presets if not p.get("hidden")]
        self.assertTrue(shown)
        for preset in shown:
            value = environment(preset, by_name).get(CACHE_VARIABLE)
            self.assertIsNotNone(value, preset["name"])
            self.assertTrue(value.startswith("${sourceDir}/build/"), (preset["name"], value))


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    unittest.main()
