// The board's controller: the clear cycle after each move, board skills and the tutorial's locks.
#pragma once

#include <vector>

#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/ZyController.h"
#include "engine/scene/Colorable.h"

// What the attacking-team controller hears of the clear cycle; durations are always 0.5.
class ZyStoneBoardControllerObserver {
public:
    virtual ~ZyStoneBoardControllerObserver() = default;
    virtual void StoneBoardController_beginClear() = 0;
    virtual void StoneBoardController_clearOneChain(const std::vector<engine::Point>& centres,
                                                    int plus, int type, float duration) = 0;
    virtual void StoneBoardController_calculateOneCombo(float duration) = 0;
    virtual void StoneBoardController_finishClear(float duration) = 0;
    // A touch begins on the board; a move ends the turn and its clear cycle comes.
    virtual void StoneBoardController_touchBegan() {}
    virtual void StoneBoardController_turnBegins() {}
};

class ZyStoneBoardController : public ZyController,
                               public engine::Colorable,
                               public ZyStoneBoardViewObserver {
public:
    static ZyStoneBoardController* create();
    ~ZyStoneBoardController() override;

    // Builds the board and its view on first call.
    engine::Node* getView() override;
    ZyStoneBoardView* getBoardView() { return static_cast<ZyStoneBoardView*>(getView()); }
    ZyStoneBoardModel* getModel() const { return m_model; }
    void setObserver(ZyStoneBoardControllerObserver* observer) { m_observer = observer; }
    // The team's effects and model, for the multipliers the combo labels show.
    void setAttackForce(ZySkillEffects* effects, ZyAttackForceModel* team) {
        m_effects = effects;
        m_team = team;
    }

    void setStoneBoardReady();
    void setPreventStoneMove(bool prevent);
    void lockStoneMove(const ZySearchUnit& start, const ZySearchUnit& end);
    void lockStoneMove(const std::vector<ZySearchLine>& lines);
    bool haveStone(int type) const;
    // Every visible stone of `from` (-4: every one) becomes `to` (-1: its own draw); a full
    // redraw clears itself 0.5 s later.
    void changeStoneBoard(int from, int to);
    void markStonePlus(int type);

    int getComboCount() const { return m_combo; }
    void setComboCount(int combo) { m_combo = combo; }
    int getReadyChainCount() const { return m_ready; }
    bool isBoardRefresh() const { return m_refresh; }
    void setBoardRefresh(bool refresh) { m_refresh = refresh; }
    int getRefreshSearchCount() const { return m_refreshSearches; }
    void setRefreshSearchCount(int count) { m_refreshSearches = count; }
    // True from a move's end (or a redraw's search) to the cycle's finish.
    bool isClearing() const { return m_clearing; }

    // The colour goes to the view; the opacity stays 255.
    void setColor(const engine::Color3& color) override { getBoardView()->setColor(color); }
    const engine::Color3& getColor() const override {
        return m_view ? m_view->getColor() : m_white;
    }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    void playClearSoundEffect(int combo);
    void findAndClearChain();
    void clearNextChain();

    int StoneBoardView_numberOfRows() override { return kBoardRows; }
    int StoneBoardView_numberOfVisibleRows() override { return kBoardRows - kBoardFirstVisibleRow; }
    int StoneBoardView_numberOfColumns() override { return kBoardColumns; }
    ZyStone* StoneBoardView_stoneForIndex(int column, int row) override;
    int StoneBoardView_dropLengthForIndex(int column, int row) override;
    ZyStoneModel* StoneBoardView_stoneModelForIndex(int column, int row) override;
    void StoneBoardView_swapStone(const ZySearchUnit& a, const ZySearchUnit& b) override;
    void StoneBoardView_finishMovement() override;
    void StoneBoardView_finishClearOneChain() override;
    void StoneBoardView_lockMoveError() override;
    void StoneBoardView_finishDropStones() override;
    void StoneBoardView_ClearOneCombol() override;
    void StoneBoardView_finishClearOperation() override;
    void StoneBoardView_touchBegan() override {
        if (m_observer) m_observer->StoneBoardController_touchBegan();
    }
    void StoneBoardView_turnBegins() override {
        if (m_observer) m_observer->StoneBoardController_turnBegins();
    }

private:
    ZyStoneBoardController() = default;
    void startClearing();
    void saveBoard();

    ZyStoneBoardControllerObserver* m_observer = nullptr;
    engine::RefPtr<ZyStoneBoardModel> m_model;
    engine::RefPtr<ZyStoneBoardView> m_view;
    engine::RefPtr<engine::Array> m_chains;
    unsigned m_nextChain = 0;
    int m_combo = 0;
    int m_ready = 0;
    ZySkillEffects* m_effects = nullptr;
    ZyAttackForceModel* m_team = nullptr;
    bool m_refresh = false;
    int m_refreshSearches = 0;
    bool m_clearing = false;
    bool m_prevented = false;
    ZyStoneBoardSnapshot m_saved = {};
    engine::Color3 m_white{255, 255, 255};
};
