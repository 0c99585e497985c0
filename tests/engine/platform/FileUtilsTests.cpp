// File services: atomic whole-file writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

using namespace engine;

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
}  // namespace

TEST(FileUtils, AtomicWriteNeverFollowsALinkAtItsTemporary) {
    test::Rig rig;
    std::string path = rig.writablePath() + "prefs.json";
    std::string target = rig.writablePath() + "elsewhere";
    std::ofstream(target) << "keep";
    ASSERT_EQ(::symlink(target.c_str(), (path + ".tmp").c_str()), 0);

    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "{}\n", 0600));
    EXPECT_EQ(slurp(target), "keep");
    EXPECT_EQ(slurp(path), "{}\n");
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
