// The main road's battle: from the battle screen the team confirmation led to, the moves of the
// move script dragged on the board, then auto battle through a tap on its button, the victory
// report and the result screen left by its buttons, printing each move and result.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MoveScript.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class ZyBattleScene;

class BattleRoad : public engine::Node {
public:
    // Virtual seconds each leg may take before the road counts as stalled: the report's answer,
    // the fight and the result screen; and the real seconds an answer may take by default.
    static constexpr float kAnswerSeconds = 10;
    static constexpr float kFightSeconds = 300;
    static constexpr float kScreenSeconds = 30;

    using Move = movescript::Move;

    // From the battle screen the screens led to: the moves first, then auto battle. A network
    // failure since the main road's start (the data manager's count then) stops it.
    static BattleRoad* createAtBattle(ZyBattleScene* battle, std::vector<Move> moves,
                                      uint64_t failuresAtStart);
    ~BattleRoad() override;
    bool isDone() const { return m_done; }
    bool succeeded() const { return m_succeeded; }
    // What the road is at, while it is not done.
    const char* currentAction() const { return m_action; }

    void update(float dt) override;

private:
    enum Leg { kFight, kReport, kResult, kOver };

    void enter(Leg leg, float bound);
    void fight();
    bool stopsOnNetworkFailure();
    // The next phase of the move being dragged; false when none is.
    bool dragOn();
    void report();
    void leaveResult();
    // "ACTION HOW" for the action the road is at ("HOW" alone before any).
    std::string step(const char* how) const;
    void fail(const std::string& line);
    void finish(bool ok, const std::string& how);
    // A tap through the view at the middle of the node's box, in design points.
    static void tap(const engine::Node* node);

    BattleRoad() = default;

    Leg m_leg = kFight;
    float m_elapsed = 0;  // in the current leg
    float m_bound = kFightSeconds;
    float m_sinceTap = 0;
    const char* m_action = "";
    uint64_t m_failuresBefore = 0;  // the data manager's failure count when the step began
    // ... and when the road began: a network failure since then, a poll's too, stops it, even
    // one that came just before a step's fresh count.
    uint64_t m_networkBefore = 0;
    bool m_autoOn = false;
    bool m_reportSent = false;
    bool m_done = false;
    bool m_succeeded = false;
    int m_coinsBefore = 0;
    engine::RefPtr<ZyBattleScene> m_battle;
    std::vector<Move> m_moves;
    size_t m_nextMove = 0;
    int m_dragPhase = -1;  // the cell of the move being dragged; -1 for none
};
