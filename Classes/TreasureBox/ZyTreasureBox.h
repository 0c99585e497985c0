// The summoning box: a carousel of boxes (magic stones, help points and, while the server runs
// one, an activity box) with the description of the box on show, the player's two balances and a
// badge of the help-point pulls affordable; a pressed box asks for one or ten pulls, sends
// "box.open" and plays what was drawn. It also carries the summoning steps of the tutorial.
#pragma once

#include <string>

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"
#include "TreasureBox/ZyTreasureBoxList.h"

class ZyLabel;
class ZyScrollBar;
class ZyScrollView;
class ZyTreasureData;

class ZyTreasureBox : public ZyLayer, public ZyFanOutScreen {
public:
    static constexpr int kHelpPointPrice = 200;
    static constexpr int kTenPulls = 10;
    static constexpr int kPayDialogTag = 123;
    static constexpr int kDialogZOrder = 20;
    static constexpr int kBadgeTag = 407;
    static constexpr int kGuideMaskTag = 100;
    static constexpr int kGuideMaskZOrder = 18;
    static constexpr float kViewWidth = 470;
    static constexpr float kViewHeight = 180;
    static constexpr float kTextWidth = 420;
    static constexpr int kTextFontSize = 24;
    // More lines than this bring the scroll bar.
    static constexpr unsigned kLinesWithoutBar = 6;

    static ZyTreasureBox* create();

    // The help-point badge: the pulls the help points pay for; none for none.
    void updateNotification();
    void fanOutNotification(int type) override {
        if (type == 1) updateNotification();
    }
    // The description, cut to the view's width and scrolled to its top.
    void setStingResettingScrollView(const std::string& text);
    // The text of a carousel page: the magic-stone box's on the first, the activity box's on the
    // last while it has one, the help-point box's on its page; other pages keep the text.
    void showDescriptionOfPage(int pageIndex, unsigned boxCount);
    void setMagicStone(int n);
    void setHelpPointer(int n);

    // A box pressed (the box is the parameter): the bag, then the balance, then the dialog.
    void buttonCallback(engine::Object* box);
    // The pay dialog's choices: one or ten pulls of help points or magic stones, each confirmed.
    void onceGacha(engine::Object* sender);
    void ContinuityGacha(engine::Object* sender);
    void MagiconceGacha(engine::Object* sender);
    void MagicContinuityGacha(engine::Object* sender);
    // Closes the pay dialog.
    void hidePopMenu(engine::Object* sender);
    // "box.open" for the box pressed last, one or ten pulls, over the wait.
    void requestTeasure(engine::Object* sender);
    // The answer (a ZyTreasureData): cards, price, ownership and the summon.
    void openTreasureBoxSuccess(engine::Object* answer);
    // A single pull's summon has ended: the first card's detail, then the bag check.
    void summonEffectFinish(engine::Object* bundle);
    // The detail dismissed.
    void finishSummon(engine::Object* bundle);
    void updateTutorialShow(engine::Object* notification);

    // Whether the pull asked for or last answered is a ten-pull.
    bool isTengacha() const { return m_tenPull; }
    ZyTreasureBoxListCellData* getCurrentBoxData() const { return m_currentBox; }
    void setCurrentBoxData(ZyTreasureBoxListCellData* box) { m_currentBox = box; }
    ZyTreasureBoxList* getCarousel() const { return m_carousel; }
    ZyLabel* getDescriptionLabel() const { return m_description; }
    ZyScrollView* getScrollView() const { return m_scrollView; }
    ZyScrollBar* getScrollBar() const { return m_scrollBar; }
    ZyLabel* getMagicStoneLabel() const { return m_stoneLabel; }
    ZyLabel* getHelpPointLabel() const { return m_helpLabel; }

    void onEnter() override;
    void onExit() override;
    // Back on the box as the only screen of its controller opens the home screen.
    void popOperationInRootLayerNotify() override;

protected:
    ZyTreasureBox() = default;
    bool init() override;

private:
    // The pay dialog or the lack dialog, on this screen under kPayDialogTag.
    void showOnScreen(engine::Node* dialog);
    void askPulls(int question, int once, int ten, engine::ObjectSelector onceSelector,
                  engine::ObjectSelector tenSelector, bool tenEnabled);
    void confirmPull(bool tenPull, const std::string& text);
    void addGuideMask(float width, float height, const engine::Point& at, int arrow, int caption,
                      int frame, bool completesStep);

    ZyLabel* m_stoneLabel = nullptr;
    ZyLabel* m_helpLabel = nullptr;
    engine::RefPtr<ZyTreasureBoxListCellData> m_currentBox;
    ZyScrollView* m_scrollView = nullptr;
    ZyTreasureBoxList* m_carousel = nullptr;
    ZyLabel* m_description = nullptr;
    ZyScrollBar* m_scrollBar = nullptr;
    // The screen's own, so that a pull elsewhere or earlier cannot make this one a ten-pull.
    bool m_tenPull = false;
    engine::RefPtr<ZyTreasureData> m_bundle;
    bool m_observing = false;
};
