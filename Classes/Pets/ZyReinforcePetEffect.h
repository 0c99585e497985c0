// The full-screen effect after a reinforcement or an evolution: the material heads circle the
// pet, merge into it, and the pet grows into a result picture or turns into its evolved head amid
// flowers; a tap once it is over closes it and calls back the screen that made it.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Selector.h"

class ZyCardData;
class ZySprite;

enum ZyPetEvolvOrReinforceEffectType : int {
    kZyEffectReinforce = 0,
    kZyEffectEvolve = 1,
};

enum ZyReinforceResultRarity : int {
    kZyReinforceSuccess = 1,
    kZyReinforceBigSuccess = 2,
    kZyReinforceSuperSuccess = 3,
    kZyReinforceNoRarity = 4,
};

// The circling motion every effect of the run shares: the angles carry on from one effect to the
// next, so a new circle starts where the last one stopped; each merge resets the steps and the
// radius.
class ZyReinforceEffectMotion : public ZySingleton<ZyReinforceEffectMotion> {
public:
    static constexpr float kStartRadius = 160;

    float reinforceStep = 0;
    float reinforceAngle = 0;
    float evolveRadius = kStartRadius;
    float evolveStep = 0;
    float evolveAngle = 0;
};

class ZyReinforcePetEffect : public ZyLayer {
public:
    static constexpr int kMaxHeads = 5;
    static constexpr int kTouchPriority = -128;
    static constexpr int kHintTag = 274;
    static constexpr int kBackgroundZOrder = 2;
    static constexpr int kBodyZOrder = 3;
    static constexpr int kHeadZOrder = 4;
    static constexpr int kBurstZOrder = 5;
    static constexpr int kResultZOrder = 10;
    static constexpr int kFlowerZOrder = 10;
    static constexpr int kFlashZOrder = 11;
    static constexpr float kCircleRadius = 120;
    static constexpr float kSlideSeconds = 0.3f;

    // A reinforcement of that rarity; none when the layer fails to initialise.
    static ZyReinforcePetEffect* create(int type, ZyReinforceResultRarity rarity);
    // An evolution; the number is kept and not used.
    static ZyReinforcePetEffect* createWithNumber(int type, int number);
    virtual bool initWithType(int type, int rarity, int number);

    // At most five cards, whose heads circle.
    void setOblations(engine::Array* materials);
    // The card's head in the middle of the screen; held for the layer's life.
    void setPetBody(ZyCardData* card);
    // The card whose head the body becomes at the end of an evolution; held for the layer's life.
    void setEvolveData(ZyCardData* card);
    // The target is slid out of view while the effect plays; the parameter is held.
    void setRemoveCallback(engine::Node* target, engine::ObjectSelector selector,
                           engine::Object* parameter);

    int getEffectType() const { return m_type; }
    int getRarity() const { return m_rarity; }
    int getNumber() const { return m_number; }
    double getTime() const { return m_time; }
    bool isReinforceRunning() const { return m_reinforceRunning; }
    bool isEvolveRunning() const { return m_evolveRunning; }
    int getHeadCount() const { return m_headCount; }
    // Head i (0..4) while it is shown, else null.
    ZySprite* getHead(int i) const;
    ZySprite* getBody() const { return m_body; }
    ZySprite* getResultPicture() const { return m_result; }
    float getResultScale() const { return m_resultScale; }
    ZyCardData* getBodyCard() const { return m_bodyCard; }
    // The result picture of a rarity and the scale it grows to from `scale`.
    static const char* resultPictureOf(int rarity, float& scale);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

protected:
    ZyReinforcePetEffect() = default;

private:
    void makeResultPicture();
    void reinforceTick();
    void evolveTick();
    // The heads' places on the circle of `radius` at `angle`.
    void placeHeads(float radius, float angle);
    void mergeReinforce();
    void mergeEvolve();
    // Takes a merged head away; the evolution's then blossoms.
    void dropHead(engine::Node* head);
    void headMerged(engine::Node* head);
    void blossom();
    void addFlower(const engine::Point& at);
    void fireBurst();
    void finishReinforce();
    engine::Point centre() const;

    engine::RefPtr<engine::Array> m_materials;
    ZySprite* m_body = nullptr;
    ZySprite* m_result = nullptr;
    engine::Node* m_target = nullptr;
    engine::ObjectSelector m_selector = nullptr;
    engine::RefPtr<engine::Object> m_parameter;
    int m_type = kZyEffectReinforce;
    int m_number = 0;
    int m_rarity = kZyReinforceNoRarity;
    ZySprite* m_heads[kMaxHeads] = {};
    engine::RefPtr<ZyCardData> m_bodyCard;
    engine::RefPtr<ZyCardData> m_evolvedCard;
    double m_time = 0;
    bool m_reinforceRunning = false;
    bool m_evolveRunning = false;
    bool m_started = false;
    bool m_merged = false;
    bool m_blossomed = false;
    bool m_closed = false;
    int m_headCount = 1;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_resultScale = 1.5f;
};
