// The host's login road: drives the data manager from the server address through the game start,
// the tables newer than their caches, the daily data, the account login and the player's data,
// printing each action's name and result (never a secret) as it goes.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

class LoginRoad : public engine::Node {
public:
    // Virtual seconds the whole road may take before it counts as stalled.
    static constexpr float kBoundSeconds = 30;

    static LoginRoad* create(const std::string& server, const std::string& account,
                             const std::string& password);
    // Sends the first request; the rest follow their answers.
    void begin();
    bool isDone() const { return m_done; }
    bool succeeded() const { return m_succeeded; }
    // The action the road waits for, while it is not done.
    const char* currentAction() const { return m_action; }

    void update(float dt) override;
    ~LoginRoad() override;

private:
    void onAnswer(engine::Object* object);
    // Sends step m_step (or the next table that is due), or ends the road.
    void next();
    void expect(int caller, const char* action);
    void finish(bool ok, const std::string& how);

    std::string m_account;
    std::string m_password;
    int m_step = 0;
    int m_caller = -1;
    const char* m_action = "";
    bool m_waiting = false;
    bool m_answered = false;
    bool m_done = false;
    bool m_succeeded = false;
    float m_elapsed = 0;
    uint64_t m_failuresBefore = 0;  // the data manager's failure count when the step was sent
    Json::Value m_versions;         // the game start's table versions
};
