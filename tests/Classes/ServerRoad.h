// The bundled game server on loopback for a test's rig, over the real transport: started with the
// test and stopped with it, the data manager pointed at it, bounded waits for an answer or for
// every request in flight, and the starter's login.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DevServer.h"
#include "Global/Manager/ActionRoad.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "ZyShell.h"
#include "engine/network/HttpClient.h"
#include "engine/test/Rig.h"

namespace serverroad {

class Loopback {
public:
    explicit Loopback(engine::test::Rig& rig,
                      devserver::DevServer::Options options =
                          devserver::DevServer::Options{RUNEDASH_DEVSERVER_WORLD})
        : server(std::move(options)), m_rig(rig) {
        screen->release();
        std::string error;
        EXPECT_TRUE(server.start(&error)) << error;
        connect();
    }
    ~Loopback() {
        data()->forgetTarget(screen);
        data()->clearRepeatActionAndSchedule();
        engine::HttpClient::purge();
        server.stop();
    }
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    static ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }
    // After a boot (the rig's, or a restart's): the shell, the real transport and the address.
    void connect() {
        ZyShell::install();
        m_rig.useCurlTransport();
        data()->setServerIP(address());
    }
    // The screen waits for the callback of `caller`.
    void wait(int caller) {
        data()->setHttpRequetEventCallBack(
            screen, engine::selector<engine::ObjectSelector>(&actionroad::Screen::onAnswer),
            caller);
    }
    // Sends through `send` and waits (bounded) until the callback of `caller` has run.
    bool ask(int caller, const std::function<void()>& send) {
        const int before = screen->calls;
        wait(caller);
        send();
        return m_rig.stepUntil([&] { return screen->calls > before; }, 2000, 10.0);
    }
    // The game start, then the starter's account login up to its player's record.
    bool logIn() {
        if (!ask(ZyDataManager::kEventGameInit, [] { data()->requestGameInitInfo(); }))
            return false;
        engine::RefPtr<engine::String> pwd = encodePwd("starter-pass", "starter");
        if (!ask(ZyDataManager::kEventLogin,
                 [&] { data()->requestUserInfoData(1, "starter", pwd->getString(), 0); }))
            return false;
        return m_rig.stepUntil([] { return data()->getPlayerData() != nullptr; }, 2000, 10.0);
    }
    // Frames until no request is in flight (bounded): the answers on their way have landed.
    bool settle() {
        return m_rig.stepUntil(
            [] { return engine::HttpClient::getInstance()->pendingCount() == 0; }, 2000, 10.0);
    }
    // How many requests of the action the server has answered.
    size_t seen(const std::string& action) const {
        const std::vector<std::string> all = server.actionsSeen();
        return static_cast<size_t>(std::count(all.begin(), all.end(), action));
    }
    // The fields of each request of the action the server was sent, oldest first.
    std::vector<Json::Value> sent(const std::string& action) const {
        std::vector<Json::Value> out;
        for (const devserver::ServedRequest& served : server.served())
            if (served.action == action) out.push_back(served.request);
        return out;
    }
    // The integer the last callback got; -100 for none.
    int lastInteger() const {
        auto* value = dynamic_cast<engine::Integer*>(screen->last.get());
        return value ? value->getValue() : -100;
    }

    devserver::DevServer server;
    engine::RefPtr<actionroad::Screen> screen = new actionroad::Screen();

private:
    engine::test::Rig& m_rig;
};

}  // namespace serverroad
