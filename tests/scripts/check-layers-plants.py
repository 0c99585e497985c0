#!/usr/bin/env python3
"""scripts/check-layers passes the tree as it stands, and on a copy fails each include planted
against a rule, naming the file, the line and the rule, and nothing else."""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check-layers"

# (file, lines appended to it, what the fault line says after "file:line: ").
PLANTS = [
    ("engine/src/base/Values.cpp", ["#include <engine/scene/Node.h>"], "of scene, above base"),
    ("engine/src/platform/Clock.cpp", ['  #  include   "engine/scene/Node.h"'],
     "of scene, above platform"),
    ("engine/src/scene/Node.cpp", ['#include "engine/test/Rig.h"'], "includes the test rig"),
    ("engine/include/engine/base/Object.h", ["#include<engine/platform/Clock.h>"],
     "of platform, above base"),
    ("engine/src/base/Narrowing.h", ['#include "text/TextSupport.h"'], "of text, above base"),
    ("engine/src/network/HttpClient.cpp", ["#include <engine/audio/AudioEngine.h>"],
     "of audio, beside network"),
    ("engine/src/sprites/Sprite.cpp", ["#include \\", '    "engine/effects/ProgressTimer.h"'],
     "of effects, above sprites"),
    ("engine/src/ui/Menu.cpp", ['#include "Global/Utils/StringUtil.h"'],
     "game, tool or test code"),
    ("engine/src/scene/Node.cpp", ['#include "../base/Log.h"'], 'with ".."'),
    ("engine/src/ui/Menu.cpp", ["#include ENGINE_HEADER"], "cannot place"),
    ("engine/src/widgets/Knob.cpp", ['#include "engine/base/Object.h"'],
     "module widgets, which has no place"),
    ("engine/CMakeLists.txt", ["set(ENGINE_TIERS base scene platform)"],
     "ENGINE_TIERS is not the order here"),
    # The game's layers.
    ("Classes/Global/Data/ZyCardData.h", ['#include "Battle/ZyBattleScene.h"'],
     "of screens, above records"),
    ("Classes/Battle/Model/ZyPetModel.h", ["#include <engine/scene/Node.h>"],
     "of the engine's scene, which records may not include"),
    ("Classes/Global/Manager/ZyDataManager.h", ['#  include  "Global/UI/ZyLayer.h"'],
     "of kit, above road"),
    ("Classes/Global/Manager/ZyDataManager.h", ['#include "engine/scene/Layer.h"'],
     "an engine header road may not include"),
    ("Classes/Global/UI/ZyLabel.h", ["#include <Pets/ZyPetList.h>"], "of screens, above kit"),
    ("Classes/Global/UI/ZyLabel.h", ['#include "tools/host/LoginRoad.h"'], "tool or test code"),
    ("Classes/Global/UI/ZyLabel.h", ['#include "../Data/ZyCardData.h"'], 'with ".."'),
    ("Classes/Global/Extra/ZyThing.h", ['#include "Global/Data/ZyCardData.h"'],
     "stands in no layer"),
    ("scripts/check-layers.game", ["Classes/Global/Data/ZyCardData  nowhere"], "is no layer"),
]
FAULT = re.compile(r"^[^\s:]+:\d+: ")


def run(root, check=CHECK):
    done = subprocess.run([sys.executable, str(check), str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main():
    failures = []
    code, out = run(ROOT)
    if code != 0:
        failures.append("the tree itself fails:\n" + out)
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp)
        shutil.copytree(ROOT / "engine", copy / "engine")
        shutil.copytree(ROOT / "scripts", copy / "scripts")
        shutil.copytree(ROOT / "Classes", copy / "Classes",
                        ignore=lambda d, names: [n for n in names if n.endswith(".cpp")])
        for name, lines, says in PLANTS:
            path = copy / name
            path.parent.mkdir(parents=True, exist_ok=True)
            kept = path.read_text() if path.exists() else None
            text = kept or ""
            if text and not text.endswith("\n"):
                text += "\n"
            line = text.count("\n") + 1
            path.write_text(text + "\n".join(lines) + "\n")
            code, out = run(copy, copy / "scripts" / "check-layers")
            faults = [l for l in out.splitlines() if FAULT.match(l)]
            want = "%s:%d: " % (name, line)
            if code != 1 or len(faults) != 1 or not faults[0].startswith(want) or \
                    says not in faults[0]:
                failures.append("%s planted %r: wanted exit 1 and one fault %s...%s, got %d:\n%s"
                                % (name, lines, want, says, code, out))
            if kept is None:
                path.unlink()
                if path.parent != copy and not any(path.parent.iterdir()):
                    path.parent.rmdir()
            else:
                path.write_text(kept)
    for failure in failures:
        print(failure)
    if not failures:
        print("check-layers fails each planted include, naming its file, line and rule")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
