// File services: atomic whole-file writes, alone and by several processes at once.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

namespace {
// One version of the shared file: a header naming its writer and round, then a body that only
// that version has, so a torn or short read never passes for a whole one.
std::string version(int writer, int round) {
    const std::string head = "w" + std::to_string(writer) + "r" + std::to_string(round) + ":";
    return head + std::string(8192 + writer * 97 + round % 13, static_cast<char>('a' + writer));
}

bool isWholeVersion(const std::string& bytes) {
    int writer = 0, round = 0;
    return std::sscanf(bytes.c_str(), "w%dr%d:", &writer, &round) == 2 &&
           bytes == version(writer, round);
}
}  // namespace

TEST(FileUtils, WritersSharingAFolderNeitherFailNorShowAReaderATornFile) {
    test::Rig rig;
    const std::string path = rig.writablePath() + "MapInfo";
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, version(0, 0)));
    const int kWriters = 5, kRounds = 200;
    std::vector<pid_t> writers;
    for (int w = 1; w <= kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int round = 1; round <= kRounds; ++round)
                if (!FileUtils::writeFileAtomically(path, version(w, round))) ++failed;
            ::_exit(failed > 255 ? 255 : failed);
        }
        writers.push_back(pid);
    }
    // The reader runs while they write: every read is one whole version, old or new.
    int reads = 0, torn = 0, failedWrites = 0;
    while (!writers.empty()) {
        ++reads;
        if (!isWholeVersion(slurp(path))) ++torn;
        for (auto it = writers.begin(); it != writers.end();) {
            int status = 0;
            if (::waitpid(*it, &status, WNOHANG) != *it) {
                ++it;
                continue;
            }
            failedWrites += WIFEXITED(status) ? WEXITSTATUS(status) : kRounds;
            it = writers.erase(it);
        }
    }
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_TRUE(isWholeVersion(slurp(path)));
    // No temporary is left behind.
    std::vector<std::string> left;
    if (DIR* dir = ::opendir(rig.writablePath().c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') left.push_back(entry->d_name);
        ::closedir(dir);
    }
    EXPECT_EQ(left, std::vector<std::string>{"MapInfo"});
}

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
