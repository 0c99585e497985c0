// A data manager on the scripted transport for the action tests: the sent actions decoded, answers
// given by action, a logged-in player, a screen that records its callbacks and a port that
// records what is shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../JsonFixture.h"
#include "../../RecordingPort.h"
#include "DevServer.h"
#include "Global/Manager/ZyDataManager.h"
#include "ZyShell.h"
#include "engine/platform/Clock.h"
#include "engine/test/Rig.h"
#include "engine/test/ScriptedTransport.h"

namespace actionroad {

// Records what each callback got.
class Screen : public engine::Object {
public:
    void onAnswer(engine::Object* object) {
        ++calls;
        last = object;
        auto* number = dynamic_cast<engine::Integer*>(object);
        got = number ? std::to_string(number->getValue()) : object ? "object" : "none";
    }
    int calls = 0;
    std::string got;
    engine::RefPtr<engine::Object> last;
};

struct Sent {
    std::string action;
    Json::Value request;
    std::string url;
};

// A sent URL read as the bundled server reads it.
inline Sent decode(const std::string& url) {
    Sent sent;
    sent.url = url;
    std::string data;
    if (devserver::decodeTarget(url, sent.action, data))
        sent.request = testjson::parse(data);
    else
        sent.action.clear();
    return sent;
}

struct Road {
    engine::test::Rig rig;
    // What the actions show.
    testport::RecordingPort port;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    engine::RefPtr<Screen> screen = new Screen();

    Road() {
        screen->release();
        ZyShell::install();
    }
    ~Road() { data->forgetTarget(screen); }

    int64_t now() const { return engine::Clock::getInstance()->wallSeconds(); }
    void wait(int caller) {
        data->setHttpRequetEventCallBack(
            screen, engine::selector<engine::ObjectSelector>(&Screen::onAnswer), caller);
    }
    size_t jobs() const { return rig.http()->jobCount(); }
    Sent sent(size_t i) const { return decode(rig.http()->job(i).url); }
    Sent last() const { return sent(jobs() - 1); }
    // The actions sent from job `from` on.
    std::vector<std::string> actionsFrom(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < jobs(); ++i) out.push_back(sent(i).action);
        return out;
    }
    // Index of the latest unanswered job of `action`; -1 when none.
    long pending(const std::string& action) const {
        for (size_t i = jobs(); i-- > 0;)
            if (!rig.http()->isAnswered(i) && sent(i).action == action) return static_cast<long>(i);
        return -1;
    }
    // Answers the latest unanswered request of `action` and delivers the answer.
    void reply(const std::string& action, const std::string& body) {
        const long i = pending(action);
        ASSERT_GE(i, 0) << "no " << action << " waiting";
        rig.http()->reply(static_cast<size_t>(i), 200, body);
        rig.stepFrames(2);
    }
    void replyJson(const std::string& action, const Json::Value& body) {
        Json::StreamWriterBuilder w;
        reply(action, Json::writeString(w, body));
    }
    // Logs a player in through user.getPlayer; `role` is merged into a plain role.
    void login(const Json::Value& role = Json::Value(Json::objectValue),
               const Json::Value& purchase = Json::Value(Json::objectValue)) {
        Json::Value answer;
        answer["result"] = true;
        Json::Value& r = answer["user_role_info"];
        r["role_id"] = "1001";
        r["role_freshman_step"] = 9999;
        r["role_power"] = 50;
        r["max_power_num"] = 50;
        r["role_power_date"] = static_cast<Json::Int64>(now());
        for (const std::string& key : role.getMemberNames()) r[key] = role[key];
        answer["role_purchase_act"] = purchase;
        data->requestPlayerData();
        replyJson("user.getPlayer", answer);
    }
};

}  // namespace actionroad
