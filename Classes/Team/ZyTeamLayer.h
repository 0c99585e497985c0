// The team screen: the player's six teams as pages side by side; a swipe turns the pages and the
// page shown when the finger lifts becomes the current team, sent to the server on leaving; slot
// changes are sent at once. A button leads to the map list; the screen carries the team steps of
// the tutorial and the one-time team tip.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"

class ZyButton;
class ZyTeamNode;

class ZyTeamLayer : public ZyLayer {
public:
    static constexpr int kTeams = 6;
    static constexpr int kTouchPriority = -10;
    static constexpr int kPageZOrder = 3;
    // A drag this long turns the page.
    static constexpr int kTurnDistance = 45;
    // A move this long makes the touch a drag, not a tap.
    static constexpr int kDragDistance = 2;
    static constexpr float kSnapSeconds = 0.1f;
    static constexpr float kTurnSeconds = 0.2f;
    static constexpr int kGuideTag = 100;
    static constexpr int kGuideZOrder = 18;
    static constexpr int kTipZOrder = 100;
    // The skill area, in view coordinates (origin top-left), exclusive bounds.
    static constexpr float kSkillAreaLeft = 12, kSkillAreaRight = 622;
    static constexpr float kSkillAreaTop = 660, kSkillAreaBottom = 788;

    // Where the pages settle: the page that stands at x 0 afterwards and whether the drag turned
    // the page (in 0.2 s) or the row snapped back (0.1 s).
    struct Glide {
        int page;
        bool turned;
        bool moves;
    };
    // From page 0's x `d` (window width `w`), the drag distance of the last move and the page
    // shown before.
    static Glide glideTarget(int d, int drag, int w, int shown);

    static ZyTeamLayer* create();
    // Stops observing the tutorial and takes the pages out.
    ~ZyTeamLayer() override;
    bool init() override;

    ZyTeamNode* getTeamNodeAtIndex(int i) const;
    int getShownIndex() const { return m_shownIndex; }
    int getEntryIndex() const { return m_entryIndex; }
    ZyButton* getMapListButton() const { return m_mapListButton; }
    // The current touch has moved 2 points or more.
    bool hasTransferred() const { return m_hasTrans; }

    // The pages settle after a drag; the page shown becomes the player's current team.
    void glideLogic();
    // The map-list button.
    void gotoTeamBattle(engine::Object* sender);
    void updateTutorialShow(engine::Object* notification);

    void onEnter() override;
    // Sends the current team when the shown one differs from the one at entry.
    void onExit() override;
    // Back on the only screen of its stack goes home.
    void popOperationInRootLayerNotify() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    // Targeted at -10 and swallowing; later than the controller's own, so it comes first.
    void registerWithTouchDispatcher() override;

protected:
    ZyTeamLayer() = default;

private:
    void placePages(int firstX, int y);
    void movePages(int page, float seconds);
    void showTeamNumber();
    void tutorialOnNextFrame();
    void addGuide(float w, float h, const engine::Point& at, int arrow, int text,
                  bool holeCompletesStep);
    int windowWidth() const;

    engine::RefPtr<engine::Array> m_pages = engine::Array::create();
    int m_beginX = 0;
    int m_beginY = 0;
    int m_dragDistance = 0;
    engine::Point m_touchBegin;
    engine::Point m_touchNow;
    int m_shownIndex = 0;
    int m_entryIndex = 0;
    bool m_hasTrans = false;
    bool m_observing = false;
    ZyButton* m_mapListButton = nullptr;
};
