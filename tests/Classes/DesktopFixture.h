// The desktop activity on a real JVM for a test's rig: its static calls by name, the answers it
// gives the game and the calls it records, bound with the game's natives for the test and reset
// after it, failing on a -Xcheck:jni warning raised meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/RuneDashActivity.h"
#include "Platform/RuneDashNatives.h"
#include "engine/jni/JniBridge.h"
#include "engine/test/Rig.h"

namespace desktoptest {

inline const char* const kDesktop = "com/orvikgame/wnbr/android/chs/DesktopActivity";

inline engine::JniMethod desktop(const char* name, const char* signature) {
    engine::JniMethod m;
    EXPECT_TRUE(engine::JniBridge::findStatic(m, kDesktop, name, signature)) << name;
    return m;
}

inline void setAnswer(const char* method, const std::string& value) {
    engine::JniBridge::callVoid(desktop("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V"),
                                nullptr, {method, value});
}

inline std::string takeCalls() {
    return engine::JniBridge::callString(desktop("takeCalls", "()Ljava/lang/String;"), nullptr);
}

// The activity with the natives bound, no channel, its own answers but those given, and no
// recorded call; the channel and the answers are reset again at the end.
struct DesktopActivity {
    size_t warnings = 0;
    explicit DesktopActivity(engine::test::Rig& rig,
                             const std::vector<std::pair<const char*, std::string>>& answers = {}) {
        EXPECT_TRUE(rig.java({RUNEDASH_ACTIVITY_JAR, GAME_JAVA_FAKES_JAR}));
        EXPECT_TRUE(bindRuneDashNatives());
        setRuneDashChannel("");
        engine::JniBridge::callVoid(desktop("resetAnswers", "()V"), nullptr);
        for (const auto& answer : answers) setAnswer(answer.first, answer.second);
        takeCalls();
        warnings = engine::JniBridge::vmWarningCount();
    }
    ~DesktopActivity() {
        setRuneDashChannel("");
        engine::JniBridge::callVoid(desktop("resetAnswers", "()V"), nullptr);
        EXPECT_EQ(engine::JniBridge::vmWarningCount(), warnings) << "a -Xcheck:jni warning";
    }
    DesktopActivity(const DesktopActivity&) = delete;
    DesktopActivity& operator=(const DesktopActivity&) = delete;
};

}  // namespace desktoptest
