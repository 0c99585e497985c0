// The board's layer: the stone matrix, the combo labels and the dark cover between turns.
#pragma once

#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Layer.h"

// What the board view asks and tells its controller.
class ZyStoneBoardViewObserver {
public:
    virtual ~ZyStoneBoardViewObserver() = default;
    virtual int StoneBoardView_numberOfRows() = 0;
    virtual int StoneBoardView_numberOfVisibleRows() = 0;
    virtual int StoneBoardView_numberOfColumns() = 0;
    // A new sprite for the cell's stone (without plus mark); null for an empty cell.
    virtual ZyStone* StoneBoardView_stoneForIndex(int column, int row) = 0;
    virtual int StoneBoardView_dropLengthForIndex(int column, int row) = 0;
    virtual ZyStoneModel* StoneBoardView_stoneModelForIndex(int column, int row) = 0;
    virtual void StoneBoardView_swapStone(const ZySearchUnit& a, const ZySearchUnit& b) = 0;
    virtual void StoneBoardView_finishMovement() = 0;
    virtual void StoneBoardView_finishClearOneChain() = 0;
    virtual void StoneBoardView_lockMoveError() = 0;
    virtual void StoneBoardView_finishDropStones() = 0;
    virtual void StoneBoardView_ClearOneCombol() = 0;
    virtual void StoneBoardView_finishClearOperation() = 0;
    // The matrix's touch and turn notices, passed on.
    virtual void StoneBoardView_touchBegan() {}
    virtual void StoneBoardView_turnBegins() {}
};

class ZyStoneBoardView : public engine::Layer, public engine::Colorable, public ZyMatrixObserver {
public:
    static const int kDarkCoverTag = 11;
    static const int kFrameTag = 12;

    static ZyStoneBoardView* create(ZyStoneBoardViewObserver* observer);

    ZyStoneMatrix* getMatrix() const { return m_matrix; }
    // Makes the matrix and fills every cell of all rows from the observer.
    void buildMatrix();

    void lightningChain(engine::Array* chains) { m_matrix->lightningChain(chains); }
    void changeStone(const ZySearchUnit& cell, int type) { m_matrix->changeStone(cell, type); }
    void markPlus(const ZySearchUnit& cell) { m_matrix->markPlus(cell); }
    // The chain's label (from the cycle's second chain on) and the matrix's clear.
    void clearChainInView(ZyStoneChain* chain, ZySkillEffects* effects, ZyAttackForceModel* team);
    void dropStonesInView();
    void handleCombols();
    void setBoardDark(bool dark);
    bool isBoardDark() const { return m_dark; }
    int getViewComboCount() const { return m_comboCount; }
    int getLastComboCount() const { return m_lastComboCount; }
    engine::Array* getComboLabels() const { return m_labels; }
    // The text of the label of combo n, with the multipliers in force.
    static std::string comboText(int n, ZySkillEffects* effects, ZyAttackForceModel* team);

    // The colour goes to the frame and the matrix; the opacity stays 255.
    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() const override { return 255; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    int StoneMatrix_getStoneType(const ZySearchUnit& cell) override;
    ZyStoneModel* StoneMatrix_getStoneModel(int column, int row) override;
    void StoneMatrix_swapStone(const ZySearchUnit& a, const ZySearchUnit& b) override;
    void StoneMatrix_finishMovement() override;
    void StoneMatrix_finishClearOneChain() override;
    void StoneMatrix_lockMoveError() override;
    void StoneMatrix_touchBegan() override { m_observer->StoneBoardView_touchBegan(); }
    void StoneMatrix_turnBegins() override { m_observer->StoneBoardView_turnBegins(); }

private:
    explicit ZyStoneBoardView(ZyStoneBoardViewObserver* observer) : m_observer(observer) {}
    bool init() override;
    void finishDrop();
    void showNextCombo();
    void finishCombos();

    ZyStoneBoardViewObserver* m_observer;
    engine::RefPtr<ZyStoneMatrix> m_matrix;
    engine::RefPtr<engine::Node> m_labelEffect;
    engine::RefPtr<engine::Array> m_labels;
    int m_comboCount = 0;
    int m_lastComboCount = 0;
    unsigned m_nextLabel = 0;
    bool m_dark = false;
    engine::Color3 m_color{255, 255, 255};
};
