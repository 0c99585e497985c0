// The host's battle road, after the login road: the first stage of the world, its helper list
// and dungeon, the battle played to victory by auto battle through taps on the screen, the
// victory report and the result screen left by its buttons, printing each action and its result.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class ZyBattleScene;

class BattleRoad : public engine::Node {
public:
    // Virtual seconds each leg may take before the road counts as stalled: an answer's by
    // default (a setting), the fight's and the result screen's.
    static constexpr float kAnswerSeconds = 10;
    static constexpr float kFightSeconds = 300;
    static constexpr float kScreenSeconds = 30;

    // One drag on the board: the cells (column, row) the finger passes, the first where it lands.
    struct Move {
        std::vector<std::pair<int, int>> cells;
    };
    // Reads a move script: one move a line, "column,row" cells apart by spaces, "#" comments;
    // false, with the line's number, for a line that is none.
    static bool parseMoves(const std::string& text, std::vector<Move>& out, int* badLine);

    static BattleRoad* create(float answerSeconds = kAnswerSeconds);
    // Picks the stage and asks for its helpers; the rest follows frame by frame.
    void begin();
    // From the battle screen the screens led to: the moves first, then auto battle.
    static BattleRoad* createAtBattle(ZyBattleScene* battle, float answerSeconds,
                                      std::vector<Move> moves);
    bool isDone() const { return m_done; }
    bool succeeded() const { return m_succeeded; }
    // What the road is at, while it is not done.
    const char* currentAction() const { return m_action; }

    void update(float dt) override;
    ~BattleRoad() override;

private:
    enum Leg { kHelpers, kDungeon, kFight, kReport, kResult, kOver };

    void onHelpers(engine::Object* answer);
    void onDungeon(engine::Object* answer);
    void expect(int caller, const char* action, engine::ObjectSelector selector);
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

    Leg m_leg = kHelpers;
    float m_elapsed = 0;  // in the current leg
    float m_answerBound = kAnswerSeconds;
    float m_bound = kAnswerSeconds;
    float m_sinceTap = 0;
    int m_caller = -1;
    const char* m_action = "";
    uint64_t m_failuresBefore = 0;  // the data manager's failure count when the step began
    // ... and when the road began: a network failure since then, a poll's too, stops it, even
    // one that came just before a step's fresh count.
    uint64_t m_networkBefore = 0;
    bool m_waiting = false;
    bool m_autoOn = false;
    bool m_reportSent = false;
    bool m_done = false;
    bool m_succeeded = false;
    int m_mapId = 0;
    int m_positionId = 0;
    int m_coinsBefore = 0;
    engine::RefPtr<ZyBattleScene> m_battle;
    std::vector<Move> m_moves;
    size_t m_nextMove = 0;
    int m_dragPhase = -1;      // the cell of the move being dragged; -1 for none
    bool m_onTheRoad = false;  // a leg of the main road, which says when it is done
};
