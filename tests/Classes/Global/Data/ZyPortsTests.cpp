// The two ports of the records: who installs them, for how long, and what is left when they go.
#include <gtest/gtest.h>

#include "../../RecordingPort.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "engine/test/Rig.h"

TEST(ZyPorts, OwnersInstallTheirsWhileTheyLiveAndATestsPortIsGivenBack) {
    ZyUiPort* neutralPort = nullptr;
    ZyGameContext* neutralContext = nullptr;
    {
        engine::test::Rig rig;
        neutralPort = ZyUiPort::current();
        neutralContext = ZyGameContext::current();
        EXPECT_FALSE(neutralPort->hasRunningScreen());
        EXPECT_EQ(neutralContext->getPlayerData(), nullptr);

        ZyDataManager* data = ZyDataManager::sharedInstance();
        EXPECT_EQ(ZyGameContext::current(), data);
        SceneManager::sharedInstance();
        ZyUiPort* kit = ZyUiPort::current();
        EXPECT_NE(kit, neutralPort);
        {
            testport::RecordingPort port;
            EXPECT_EQ(ZyUiPort::current(), &port);
            ZyUiPort::current()->showAlert("taken over", 30, false);
            EXPECT_EQ(port.alerts, std::vector<std::string>{"taken over"});
        }
        EXPECT_EQ(ZyUiPort::current(), kit);
        SceneManager::purgeInstance();
        EXPECT_EQ(ZyUiPort::current(), neutralPort) << "no port outlives its screen stack";
        ZyDataManager::purgeInstance();
        EXPECT_EQ(ZyGameContext::current(), neutralContext);

        // A test's port stays in while a screen stack is made after it, and past its purge.
        testport::RecordingPort port;
        SceneManager::sharedInstance();
        EXPECT_EQ(ZyUiPort::current(), &port);
        SceneManager::purgeInstance();
        EXPECT_EQ(ZyUiPort::current(), &port);
        SceneManager::sharedInstance();
    }
    // The run's end emptied both slots: the next starts with the neutral ones, whatever the
    // last run left installed.
    engine::test::Rig rig;
    EXPECT_EQ(ZyUiPort::current(), neutralPort);
    EXPECT_EQ(ZyGameContext::current(), neutralContext);
}
