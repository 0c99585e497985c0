// The summon animation (stand-in: its star count and end action).
#pragma once

#include "engine/base/Selector.h"
#include "engine/scene/Layer.h"

// FIXME: replaced by the summon animation of the summoning box, which runs its end action when
// it ends. The stand-in runs it when told (finish).
class ZySummonPetEffect : public engine::Layer {
public:
    static ZySummonPetEffect* create(int stars, int flag) {
        auto* effect = new ZySummonPetEffect();
        effect->m_stars = stars;
        effect->m_flag = flag;
        return engine::finishCreate(effect, effect->init());
    }
    void setEndAction(engine::Object* target, engine::ObjectSelector selector,
                      engine::Object* object) {
        m_target = target;
        m_selector = selector;
        m_object = object;
    }
    int getStars() const { return m_stars; }
    int getFlag() const { return m_flag; }
    // Ends the animation: runs the end action once and leaves.
    void finish() {
        engine::RefPtr<ZySummonPetEffect> keep = this;
        if (m_target && m_selector) (m_target->*m_selector)(m_object);
        m_target = nullptr;
        removeFromParent();
    }

protected:
    ZySummonPetEffect() = default;

private:
    int m_stars = 0;
    int m_flag = 0;
    engine::Object* m_target = nullptr;
    engine::ObjectSelector m_selector = nullptr;
    engine::RefPtr<engine::Object> m_object;
};
