// One stone sprite of the board, and the cache of idle stones it comes from.
#pragma once

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

class ZyStone : public engine::Node {
public:
    // A stone of the type from the cache; with a plus mark always a fresh one. Null for a type
    // the cache does not hold (negative or above 8), after the internal check.
    static ZyStone* stoneOfType(int type, bool plus);

    int getStoneType() const { return m_type; }
    bool isPlus() const { return m_plus; }
    bool isHighlighted() const { return m_highlighted; }
    bool isMoving() const { return m_moving; }
    const engine::Point& getMoveTarget() const { return m_target; }
    engine::Sprite* getImage() const { return m_image; }
    engine::Sprite* getHighlight() const { return m_highlight; }
    engine::Sprite* getPlusMark() const { return m_plusMark; }

    // Adds the mark and, where the kind has one, runs its blink forever.
    void markPlus();
    void setLightningEffect(bool on);
    // The swap move along a curve; an unfinished earlier move is stopped at its target first.
    void moveToWithAnimation(float duration, const engine::Point& point);
    void doExplode();
    void clearStoneWithAnmation();
    void fadeAndRemove();
    // Back to the cache: full opacity, no highlight, no plus mark, out of its parent.
    void clearStone();

    // The colour protocol reaches the image.
    void setColor(const engine::Color3& color);
    const engine::Color3& getColor() const;
    void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const;

private:
    friend class ZyStoneFactory;
    static ZyStone* createFresh(int type);
    explicit ZyStone(int type) : m_type(type) {}
    bool init() override;
    void finishMove(engine::Node* node);
    void removePlusMark();

    int m_type;
    engine::RefPtr<engine::Sprite> m_image;
    engine::RefPtr<engine::Sprite> m_highlight;
    engine::RefPtr<engine::Sprite> m_plusMark;
    bool m_plus = false;
    bool m_highlighted = false;
    bool m_moving = false;
    engine::Point m_target;
    engine::Action* m_move = nullptr;
};

// Idle stones by type 0..8, 30 of each made on first use.
class ZyStoneFactory : public engine::Object, public ZySingleton<ZyStoneFactory> {
public:
    static const int kTypes = 9;
    static const int kStonesPerType = 30;
    // The kind that no chain matches; its stones are made fresh and never cached.
    static const int kUnmatchedType = -3;
    // True for the kinds a stone can be made of.
    static bool isShownType(int type) {
        return type == kUnmatchedType || (type >= 0 && type < kTypes);
    }

    ZyStone* stoneOfType(int type, bool plus);
    // An idle stone joins its type's array; negative types and null report the check.
    void returnStone(ZyStone* stone);
    unsigned idleCount(int type) const;

    ~ZyStoneFactory() override;

private:
    friend class engine::Singleton<ZyStoneFactory>;
    ZyStoneFactory();

    engine::RefPtr<engine::Array> m_idle[kTypes];
};
