// One team slot as a team page lays it out: the slot button with the pet's head, which lets drags
// through to the page row, the level label and the cost label; and its layout loader.
#pragma once

#include "engine/base/Selector.h"
#include "engine/base/Values.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoader.h"
#include "engine/scene/Layer.h"

class ZyButton;
class ZyCardData;
class ZyLabel;

class ZyPetTeamHeaderCell : public engine::Layer, public engine::NodeLoadedListener {
public:
    static constexpr int kButtonTag = 10;
    static constexpr int kLevelTag = 11;
    static constexpr int kCostTag = 12;
    static constexpr int kButtonPriorityOffset = 15;
    static constexpr float kLevelDrop = 3;

    static ZyPetTeamHeaderCell* create();

    // Takes the button and labels out of the layout.
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    // The card's head, level and cost; an empty slot for none.
    virtual void setHeadCellData(ZyCardData* card);
    virtual void setTouchEventCallBack(engine::Object* target, engine::ObjectSelector selector);
    // The object is not held: the page keeps it alive while the slot shows it.
    virtual void setHoldTouchEventCallBack(engine::Object* target, engine::ObjectSelector selector,
                                           engine::Object* object);

    ZyButton* getButton() const { return m_button; }
    ZyLabel* getLevelLabel() const { return m_level; }
    ZyLabel* getCostLabel() const { return m_cost; }
    ZyCardData* getCard() const { return m_card; }

protected:
    ZyPetTeamHeaderCell() = default;

private:
    ZyButton* m_button = nullptr;
    ZyLabel* m_level = nullptr;
    ZyLabel* m_cost = nullptr;
    engine::RefPtr<ZyCardData> m_card;
};

class ZyPetTeamHeaderCellLoader : public engine::LayerLoader {
public:
    static ZyPetTeamHeaderCellLoader* create() {
        return engine::finishCreate(new ZyPetTeamHeaderCellLoader(), true);
    }
    engine::Node* createNode(engine::Node* /*parent*/,
                             engine::LayoutContext* /*context*/) override {
        return ZyPetTeamHeaderCell::create();
    }

protected:
    ZyPetTeamHeaderCellLoader() = default;
};
