#!/usr/bin/env python3
"""The build holds the lowest game layer apart: on a copy of the tree, a record that includes a
header of a higher layer, or an engine header beyond base and platform, fails to compile, while
an untouched record compiles."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
OBJECTS = "Classes/CMakeFiles/runedash_records.dir/records/Classes/"

# (record, the include planted in it, the header the compiler must not find).
PLANTS = [
    ("Global/Data/ZyCardData.cpp", '#include "Global/Manager/ZyDataManager.h"',
     "Global/Manager/ZyDataManager.h"),
    ("Battle/Model/ZyPetModel.cpp", "#include <engine/scene/Node.h>", "engine/scene/Node.h"),
    ("PvE/ZyLevel.cpp", '#include "PvE/ZyFirstLevelList.h"', "PvE/ZyFirstLevelList.h"),
    ("PvE/ZyMapInfoHelper.cpp", '#include "ZyFirstLevelList.h"', "ZyFirstLevelList.h"),
]
UNTOUCHED = "Global/Utils/ZyAssert.cpp"


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp) / "tree"
        shutil.copytree(ROOT, copy, ignore=shutil.ignore_patterns("build", ".git", "data"))
        for record, line, _ in PLANTS:
            path = copy / "Classes" / record
            path.write_text(path.read_text() + line + "\n")
        build = copy / "build"
        code, out = run("cmake", "-S", str(copy), "-B", str(build), "-G", "Ninja",
                        "-DRUNEDASH_TESTS=OFF", "-DRUNEDASH_BENCH=OFF")
        if code != 0:
            print("the copy does not configure:\n" + out)
            return 1
        for record, line, header in PLANTS:
            code, out = run("cmake", "--build", str(build), "--target", OBJECTS + record + ".o")
            if code == 0 or header not in out or "No such file" not in out:
                failures.append("%s with %r: wanted a compile failure on %s, got %d:\n%s"
                                % (record, line, header, code, out[-2000:]))
        code, out = run("cmake", "--build", str(build), "--target", OBJECTS + UNTOUCHED + ".o")
        if code != 0:
            failures.append("the untouched %s does not compile:\n%s" % (UNTOUCHED, out[-2000:]))
    for failure in failures:
        print(failure)
    if not failures:
        print("the records and rules compile apart: each planted include fails to compile")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
