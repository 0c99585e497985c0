// The 118 x 118 pet cell of the pet grid and of the other card lists: a head button that lets
// drags through to the table, the choice border and badge, the sort text or type icons, and the
// state marks (using, level lack, command lack, equipped, good card).
#pragma once

#include <string>

#include "Pets/ZyPenetrateCellMgr.h"
#include "engine/base/Color.h"
#include "engine/base/Selector.h"
#include "engine/ui/TableView.h"

class ZyButton;
class ZyCardData;
class ZyLabel;
class ZySprite;

// How a handbook cell shows its head: 0 owned (opaque), 1 seen (half transparent).
enum ZyPetHeadHandBookType : int {
    kZyHandBookOwned = 0,
    kZyHandBookSeen = 1,
    kZyHandBookNone = 3,
};

class ZyPetHeaderCellInList : public engine::TableViewCell, public ZyPenetrableCell {
public:
    static constexpr float kCellSize = 118;
    static constexpr int kFirstTypeIconTag = 123;
    static constexpr int kSecondTypeIconTag = 456;
    static constexpr int kTypeIconZOrder = 10;
    static constexpr int kEquipedBlinkTag = 77;

    // Loads the team-information sheet first; none when a part cannot be made.
    static ZyPetHeaderCellInList* create();
    bool init() override;

    void setHeaderImage(int looks, int mainProperty, int subProperty, int plus);
    void setHeaderTouchValidRectInWorldSpace(const engine::Rect& rect);
    // The object is not held: the owner keeps it alive while the cell can be touched.
    void setHeaderTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* object);
    // A null target clears it.
    void setHeaderHoldTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                                 engine::Object* object);
    // Remembers the card's two pet types (-1 each without a card); setHeaderType draws them.
    void setPetType(ZyCardData* card);
    void setHeaderType();
    void setSortedIconvisible(bool visible);
    void setSortedInfo(const std::string& text);
    void setSortedInfoFont(const std::string& fontFile);
    void setSortedInfoColor(const engine::Color3& color);
    void setSortedInfoVisible(bool visible);
    // A grid's card: its head picture, plus and good-card mark.
    void showCardHead(ZyCardData* card);
    // A grid's sort line: the card's type icons for the type order, else `info` in the grids'
    // font.
    void showSortedInfo(ZyCardData* card, bool typeIcon, const std::string& info);
    // The cell has no background behind the sort text.
    void setSortedInfoBgVisible(bool /*visible*/) {}
    void setDisabled(bool disabled);
    void setSelected(bool selected);
    // The empty slot: no head, no sort text, no state text, not chosen.
    void clearPet();
    void setUsing(bool on);
    void setLevelLack(bool on);
    void setCommandLack(bool on);
    // Shown, the mark blinks for ever.
    void setEquiped(bool on);
    void setGoodCardVisible(bool visible);
    void setEvoMaterial(bool on) { m_evoMaterial = on; }
    void setEvoable(bool /*on*/) {}
    void setHandBookType(int type);
    void setMulSelectedBgVisible(bool visible);
    void setMulSelectedNumVisible(bool visible);
    void setMulSelectedNum(int n);

    // The card the cell shows (held), or null for an empty or extra cell.
    void setCardData(ZyCardData* card);
    ZyCardData* getCardData() const { return m_card; }

    bool isDisabled() const { return m_disabled; }
    bool isSelected() const { return m_selected; }
    bool isUsing() const { return m_using; }
    bool isLevelLack() const { return m_levelLack; }
    bool isCommandLack() const { return m_commandLack; }
    bool isEquiped() const { return m_equiped; }
    bool isEvoMaterial() const { return m_evoMaterial; }
    bool isEvoable() const { return false; }
    bool isGoodCardVisible() const;
    int getMulSelectedNum() const { return m_mulSelectedNum; }
    int getHandBookType() const { return m_handBookType; }
    int getPetType(int n) const { return n == 0 ? m_petTypes[0] : m_petTypes[1]; }

    ZyButton* getHeadButton() const { return m_head; }
    ZySprite* getSelectedBorder() const { return m_selectedBorder; }
    ZyLabel* getSortedInfoLabel() const { return m_sortedInfo; }
    ZyLabel* getUsingLabel() const { return m_usingLabel; }
    ZyLabel* getLevelLackLabel() const { return m_levelLackLabel; }
    ZyLabel* getCommandLackLabel() const { return m_commandLackLabel; }
    ZySprite* getEquipedMark() const { return m_equipedMark; }
    ZySprite* getMulSelectedBg() const { return m_mulSelectedBg; }
    ZyLabel* getMulSelectedLabel() const { return m_mulSelectedLabel; }
    ZySprite* getGoodCardBorder() const { return m_goodCardBorder; }

    unsigned getShownIndex() const override { return getIdx(); }
    void penetrate(ZyCardData* card, int kind) override;

protected:
    ZyPetHeaderCellInList() = default;

private:
    ZyButton* m_head = nullptr;
    ZySprite* m_selectedBorder = nullptr;
    ZyLabel* m_sortedInfo = nullptr;
    ZyLabel* m_usingLabel = nullptr;
    ZyLabel* m_levelLackLabel = nullptr;
    ZyLabel* m_commandLackLabel = nullptr;
    ZySprite* m_equipedMark = nullptr;
    ZySprite* m_mulSelectedBg = nullptr;
    ZyLabel* m_mulSelectedLabel = nullptr;
    ZySprite* m_goodCardBorder = nullptr;
    engine::RefPtr<ZyCardData> m_card;
    bool m_commandLack = false;
    bool m_disabled = false;
    bool m_selected = false;
    bool m_using = false;
    bool m_levelLack = false;
    bool m_evoMaterial = false;
    bool m_equiped = false;
    int m_petTypes[2] = {-1, -1};
    int m_mulSelectedNum = 0;
    int m_handBookType = kZyHandBookNone;
};
