// The host's login road: follows the login screen's loader and channel login, printing each
// action as its answer lets the loader on (never a secret), up to where the screen routes the
// player; a refusal, a network error or a road that does not end in time fails it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

class ZyLoginScene;

class LoginRoad : public engine::Node {
public:
    // Virtual seconds the road may take, by default (a setting).
    static constexpr float kBoundSeconds = 30;

    // Points the data manager and the resource update at the server.
    static LoginRoad* create(const std::string& server, float boundSeconds = kBoundSeconds);
    // Follows the login screen on screen from now on.
    void begin();
    bool isDone() const { return m_done; }
    bool succeeded() const { return m_succeeded; }
    // While the screen waits on a thread of its own or of the Java side: the resource update's
    // download, or the channel's answer to the login.
    bool awaitsAnotherThread() const;
    // The action the road waits for now.
    const char* currentAction() const { return waitingFor(); }
    // An answer took longer than the host allows: the road fails as stalled.
    void stall() { finish(false, std::string(waitingFor()) + " stalled"); }

    void update(float dt) override;
    ~LoginRoad() override;

private:
    void onChannelLogin(engine::Object* answer);
    // Prints the loader steps the screen has moved past.
    void reportSteps(ZyLoginScene* login);
    const char* waitingFor() const;
    // The screen the player was routed to: a new root, or the cartoon or the role name over the
    // login screen; null before.
    engine::Object* routedTo(ZyLoginScene* login) const;
    void finish(bool ok, const std::string& how);

    engine::RefPtr<ZyLoginScene> m_login;
    int m_reported = 0;
    bool m_channelAnswered = false;
    bool m_playerReported = false;
    float m_elapsed = 0;
    float m_bound = kBoundSeconds;
    // The data manager's failure count when the road began.
    uint64_t m_failuresBefore = 0;
    bool m_done = false;
    bool m_succeeded = false;
};
