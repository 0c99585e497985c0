// The host's main road, played on the screens as a player would: the login screen's road, the
// home screen, its fight button, a chapter's map list, a stage, a helper, the team confirmation,
// the battle with its move script, the result screen and back to the map list. Each step is
// printed as it ends with the screen it led to and the server actions it sent (names only).
#pragma once

#include <string>
#include <vector>

#include "BattleRoad.h"
#include "LoginRoad.h"
#include "engine/scene/Node.h"

class ZyLayer;

class MainRoad : public engine::Node {
public:
    // Virtual seconds a step on the screens may take.
    static constexpr float kStepSeconds = 30;

    static MainRoad* create(const std::string& server, float loginBound,
                            std::vector<BattleRoad::Move> moves);
    void begin();
    bool isDone() const { return m_done; }
    bool succeeded() const { return m_succeeded; }
    // The step the road is at, while it is not done.
    std::string currentAction() const;
    // While the login screen waits on a thread of its own or of the Java side.
    bool awaitsAnotherThread() const;
    // An answer took longer than the host allows: the step fails as stalled.
    void stall();

    // What the host's transport saw the client send, action by action.
    static void recordAction(const std::string& action);

    void update(float dt) override;
    // Lets the legs go too.
    void onExit() override;
    ~MainRoad() override;

private:
    enum Leg { kLogin, kHome, kMaps, kStages, kHelpers, kTeam, kBattle, kOver };

    void enter(Leg leg);
    void home();
    void maps();
    void stages();
    void helpers();
    void team();
    void battle();
    // Taps the node when the step has waited long enough since its last tap and nothing is out.
    void tapWhenReady(const engine::Node* node);
    // Prints the step that ended, the screen it led to and the actions sent since the last one.
    void stepDone(const std::string& what, const engine::Object* screen);
    bool stopsOnNetworkFailure();
    void fail(const std::string& line);
    void finish(bool ok);

    engine::RefPtr<LoginRoad> m_login;
    engine::RefPtr<BattleRoad> m_battle;
    std::vector<BattleRoad::Move> m_moves;
    std::string m_picked;  // the map the road took
    Leg m_leg = kLogin;
    float m_elapsed = 0;
    float m_sinceTap = 0;
    bool m_tapped = false;
    size_t m_actionsShown = 0;
    // The data manager's failure count when the road began, and when the step began.
    uint64_t m_failuresAtStart = 0;
    uint64_t m_failuresAtStep = 0;
    bool m_done = false;
    bool m_succeeded = false;
};
