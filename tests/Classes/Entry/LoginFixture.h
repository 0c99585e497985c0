// The login screen against the bundled game server on loopback: the rig with the bundled data,
// the server and the update list it serves, the screen pushed as the first root, and a bounded
// run that keeps the real pace only while an answer is awaited.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DevServer.h"
#include "Entry/ZyLoginScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Network/ZyHttpDownloadLayer.h"
#include "ZyShell.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/test/Rig.h"

namespace logintest {

// The bundled sample data: pictures, sheets, texts and the random names.
inline void useBundledData() {
    engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
}

// Names of the served actions, leaving out the timers' reports and the poll, which may come
// at any frame once the player's data is in.
inline std::vector<std::string> actionsOf(const std::vector<devserver::ServedRequest>& served,
                                          size_t from = 0) {
    std::vector<std::string> names;
    for (size_t i = from; i < served.size(); ++i) {
        const devserver::ServedRequest& s = served[i];
        if (s.action != "user.revertPower" && s.action != "user.getNotification" &&
            s.action != "activity.getNotice" && s.action != "email.getList")
            names.push_back(s.action);
    }
    return names;
}

struct LoginRun {
    engine::test::Rig rig;
    devserver::DevServer server{devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD}};

    LoginRun() {
        std::string error;
        EXPECT_TRUE(server.start(&error)) << error;
        server.setClock(1767603600);
        boot();
    }
    ~LoginRun() {
        engine::HttpClient::purge();
        server.stop();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }
    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    // After the rig's boot: the data, the transport and the server's addresses.
    void boot() {
        ZyShell::install();
        useBundledData();
        rig.useCurlTransport();
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
        data()->setServerIP(address());
        kUpdateServer = "http://" + address() + "/update/";
    }
    // The screen as the application start makes it: the first root.
    ZyLoginScene* pushLogin() {
        ZyLoginScene* login = ZyLoginScene::create();
        SceneManager::sharedInstance()->pushLayer(login);
        return login;
    }
    ZyLayer* root() const { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    // Frames until pred() holds: a frame waits (up to 5 ms) for an answer in flight, else 1 ms
    // unless a task is ready. False after maxFrames or wallLimit seconds.
    bool run(const std::function<bool()>& pred, int maxFrames = 6000, double wallLimit = 20) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wallLimit);
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > deadline) break;
            engine::Director* director = engine::Director::getInstance();
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
            while (engine::HttpClient::getInstance()->pendingCount() &&
                   director->pendingMainThreadTasks() == 0 &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Nothing to hand over yet: the download worker and the server's threads get a
            // moment, or a loaded machine would see the frames run out before they answer.
            if (director->pendingMainThreadTasks() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            rig.stepFrames(1);
        }
        return pred();
    }
    // The loader up to its last step, then the channel's answer as its native hands it on.
    bool loginWith(ZyLoginScene* login, const std::string& code) {
        if (!run([&] { return login->isLoadingFinished(); })) return false;
        data()->thirdPartyQiHuLogin(code);
        return run([&] { return data()->getPlayerData() != nullptr; });
    }
};

}  // namespace logintest
