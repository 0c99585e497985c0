// The summon animation that reveals new pets: a scroll, a pearl of the star's colour (purple for
// many cards), a white flash, then one shaking egg or the eggs, bursts and heads of every card of
// a reward bundle; and the soul icon of the reward pop-up.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"
#include "engine/scene/Node.h"

namespace engine {
class IntervalAction;
}  // namespace engine
class ZyTreasureData;

class ZySummonPetEffect : public ZyLayer {
public:
    static constexpr int kHighestStar = 5;
    static constexpr int kPurplePearlFrames = 20;
    static constexpr float kPurplePearlDelay = 0.1f;
    static constexpr float kPearlWait = 1.5f;
    static constexpr int kScrollTag = 11;
    static constexpr int kPearlTag = 12;
    static constexpr int kFlashTag = 13;
    static constexpr int kSecondBorderTag = 14;
    static constexpr int kEggTag = 100;    // the eggs of the many-card form: 100 + i
    static constexpr int kBurstTag = 200;  // their light bursts
    static constexpr int kHeadTag = 300;   // the pets' heads
    static constexpr int kFlashZOrder = 10;

    // The first stage starts at once; none when the layer fails to initialise.
    static ZySummonPetEffect* create(int star, bool manyCards);
    virtual bool initWithStar(int star, bool manyCards);
    ~ZySummonPetEffect() override;

    // The one-card form's end calls target->selector(reward); the many-card form shows the
    // reward's cards (a ZyTreasureData) and calls nothing. The reward is held, the target not.
    void setEndAction(engine::Object* target, engine::ObjectSelector selector,
                      engine::Object* reward);
    int getStar() const { return m_star; }
    bool isManyCards() const { return m_manyCards; }
    engine::Object* getReward() const { return m_reward; }
    // Whether both animations of the first stage could be made.
    bool hasFirstStage() const { return m_firstStage; }

    // The second stage: the flash, then the egg or the eggs.
    void getherLightEnd();
    // Leaves (with cleanup), then calls the end action when one is set.
    void finishEffect();
    // Leaves (with cleanup) and calls nothing.
    void removeSummonEffect();

    // The egg picture of a star, clamped to 1..5.
    static int eggStar(int star);
    // Where card i of n stands, from the bottom centre of the screen.
    static engine::Point eggOffset(unsigned i, unsigned n);

    // Entering loads the first stage's sheets and holds touch dispatch off; leaving drops them
    // and gives touches back. A layer that cannot play leaves on its first frame on stage.
    void onEnter() override;
    void onExit() override;
    void touchEnded(engine::Touch* touch) override;

protected:
    ZySummonPetEffect() = default;

private:
    void showOneEgg();
    void showManyEggs();
    void leaveUnplayable();
    // The one-card egg motion up to its last wait; `tail` follows it.
    engine::IntervalAction* eggMotion(engine::IntervalAction* tail) const;

    int m_star = 1;
    bool m_manyCards = false;
    bool m_firstStage = false;
    bool m_holding = false;
    bool m_leaving = false;
    engine::Object* m_target = nullptr;
    engine::ObjectSelector m_selector = nullptr;
    engine::RefPtr<engine::Object> m_reward;
};

// The soul icon of the reward pop-up: kind and count badge on the soul backdrop.
enum ZySoulItemType : int {
    kZySoulGold = 0,
    kZySoulSilver = 1,
};

class ZySoulItem : public engine::Node {
public:
    static constexpr int kIconTag = 1;
    static constexpr int kBadgeTag = 2;

    // Counts other than 1 and 3 get no badge; none when the node fails to initialise.
    static ZySoulItem* create(ZySoulItemType type, int count);
    virtual bool initWithType(ZySoulItemType type, int count);
    ZySoulItemType getType() const { return m_type; }
    int getCount() const { return m_count; }

protected:
    ZySoulItem() = default;

private:
    ZySoulItemType m_type = kZySoulGold;
    int m_count = 0;
};
