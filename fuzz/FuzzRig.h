// The engine booted once for a fuzz target: a test rig made on first use, kept for the run.
#pragma once

#include "engine/test/Rig.h"

inline engine::test::Rig& fuzzRig() {
    static engine::test::Rig rig;
    return rig;
}
