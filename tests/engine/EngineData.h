// The engine tests' fixture folder, tests/data/engine, put on the file search path.
#pragma once

#include "engine/platform/FileUtils.h"

inline void useEngineData() {
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/engine");
}
