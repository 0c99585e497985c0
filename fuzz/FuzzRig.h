// The engine booted once for a fuzz target: a test rig made on first use, kept for the run.
// A scene runs, so targets can add nodes to it and draw. Call fuzzRig() at the start of each
// input: it empties the log, so that lines of earlier inputs neither pile up nor look like a leak.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace fuzz_support {
// The writable directory moves to memory when it can: files flushed with fsync on every input
// would otherwise bound the run by the disk.
struct MemoryDirectory {
    std::string path;
    MemoryDirectory() {
        char tmpl[] = "/dev/shm/fuzz-XXXXXX";
        if (char* dir = mkdtemp(tmpl)) path = std::string(dir) + "/";
    }
    ~MemoryDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};
}  // namespace fuzz_support

inline engine::test::Rig& fuzzRig() {
    static engine::test::Rig rig;
    static fuzz_support::MemoryDirectory memory;
    static const bool moved = [] {
        if (!memory.path.empty()) engine::FileUtils::getInstance()->setWritablePath(memory.path);
        rig.runScene();
        return true;
    }();
    (void)moved;
    engine::clearLog();
    return rig;
}
