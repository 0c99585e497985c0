// The guide mask: hole, frames, arrow and text, and the touches it lets through.
#include "Global/UI/ZyGuideMaskLayer.h"

#include <cstring>

#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "engine/actions/ActionInterval.h"
#include "engine/effects/RenderTexture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/sprites/Sprite.h"

namespace {

// Covers the window for a tutorial step and leaves one rectangle open to touches.
// onSetSpriteAndPosition records that hole and creates the frame, text and arrow; onEnter then
// renders the dimming and cuts the hole out of it. The dimming is drawn only on entry, so the hole
// and mask must be set up before the layer goes on stage. touchBegan uses the same hole to decide
// which touches pass and when the tutorial step is completed.
const char* const kCircleImage = "guide_circle.png";
const char* const kArrowImage = "guide_arrow.png";
const char* const kFont = "JLinXin.ttf";
const engine::Color3 kTextColor(255, 210, 0);
const engine::Color3 kWhite(255, 255, 255);

// Builds a new action on each call, since the circle and the arrow each need their own. One cycle
// lasts 0.8 s.
engine::RepeatForever* pulse() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(0.4f), engine::FadeIn::create(0.4f)}));
}

}  // namespace

ZyGuideMaskLayer* ZyGuideMaskLayer::create() {
    auto* layer = new ZyGuideMaskLayer();
    return engine::finishCreate(layer, layer->init());
}

ZyGuideMaskLayer::~ZyGuideMaskLayer() {
    // The hole is not a child of this layer, so its reference has to be given back here; the other
    // nodes are children and go with the layer.
    if (m_holeLayer) m_holeLayer->release();
}

bool ZyGuideMaskLayer::init() {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    setTouchPriority(kTouchPriority);
    return true;
}

void ZyGuideMaskLayer::setMaskRect(const engine::Point& p, float width, float height) {
    // The first mask wins: one made earlier by an owner keeps its size, and the dimmed frame then
    // adds none.
    if (m_mask) return;
    m_mask = engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    if (!m_mask) return;
    m_mask->getSprite()->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
    m_mask->setPosition(p);
    addChild(m_mask);
}

void ZyGuideMaskLayer::onSetSpriteAndPosition(float width, float height, const engine::Point& p,
                                              int arrow, const char* text, int frame) {
    if (width != 0 && height != 0) {
        m_holeWidth = width;
        m_holeHeight = height;
        engine::ColorLayer* hole =
            engine::ColorLayer::create(engine::Color4(0, 0, 0, 255), width, height);
        if (hole) {
            hole->setPosition(p);
            // Drawn into the mask it erases: what it covers keeps none of the dimming.
            hole->setBlendFunc(
                engine::BlendFunc(engine::blend::kZero, engine::blend::kOneMinusSrcAlpha));
            // Nothing else holds the hole until onEnter draws it, so it is retained here. The new
            // one is retained before the old one is released.
            hole->retain();
            if (m_holeLayer) m_holeLayer->release();
            m_holeLayer = hole;
        }
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (frame == kZyMaskFrameCircle && !m_circle) {
        m_circle = engine::Sprite::create(kCircleImage);
        if (m_circle) {
            const engine::Size size = m_circle->getContentSize();
            // Avoids dividing by zero for an empty image. The margins leave 15 points at each side
            // and 10 above and below: a hole of 100 by 60 with an image of 260 by 160 scales by
            // 0.5 both ways.
            if (size.width > 0 && size.height > 0) {
                m_circle->setScaleX((width + 30) / size.width);
                m_circle->setScaleY((height + 20) / size.height);
            }
            m_circle->setPosition(engine::Point(p.x + width / 2, p.y + height / 2));
            addChild(m_circle);
            m_circle->runAction(pulse());
        }
    } else if (frame == kZyMaskFrameDimmed && !m_mask) {
        // Centred at full window size, the mask shares its lower-left corner with the window, so
        // the hole's window position is also its position in the texture.
        setMaskRect(engine::Point(win.width / 2, win.height / 2), win.width, win.height);
    }
    if (text) {
        // The length is in bytes: in UTF-8, five Chinese characters take 15 and get size 38, while
        // six take 18 and get 34.
        ZyLabel* label = ZyLabel::create(text, kFont, std::strlen(text) < 16 ? 38 : 34);
        if (label) {
            label->setColor(kTextColor);
            addChild(label);
            m_label = label;
        }
    }
    // Comes after the text, because placeArrow measures the label and also sets its position.
    if (arrow != kZyArrowNone) placeArrow(arrow, p, width, height);
}

void ZyGuideMaskLayer::placeArrow(int arrow, const engine::Point& p, float width, float height) {
    m_arrow = engine::Sprite::create(kArrowImage);
    if (!m_arrow) return;
    // The middle of the top edge is the pivot and sits on the hole's edge, so each rotation below
    // swings the arrow's body away from the hole.
    m_arrow->setAnchorPoint(engine::Point(0.5f, 1));
    addChild(m_arrow);
    const float ah = m_arrow->getContentSize().height;
    const float windowWidth = engine::Director::getInstance()->getWinSize().width;
    const float lw = m_label ? m_label->getContentSize().width : 0;
    // The label centred on the hole, kept inside the window.
    float x = p.x + width / 2 - lw / 2;
    // A hole at x 900, 60 wide, with a label of 200 in a window of 960 gives 830, cut back to 760.
    // The test against 0 comes last, so a label wider than the window starts at its left edge.
    if (x > windowWidth - lw) x = windowWidth - lw;
    if (x < 0) x = 0;
    engine::Point arrowAt, labelAt, labelAnchor;
    float rotation = 0;
    switch (arrow) {
    case kZyArrowBottom:
        arrowAt = engine::Point(p.x + width / 2, p.y);
        labelAnchor = engine::Point(0, 1);
        labelAt = engine::Point(x, p.y - ah);
        break;
    case kZyArrowTop:
        rotation = 180;
        arrowAt = engine::Point(p.x + width / 2, p.y + height);
        labelAnchor = engine::Point(0, 0);
        labelAt = engine::Point(x, p.y + height + ah + 10);
        break;
    case kZyArrowRight:
        rotation = -90;
        arrowAt = engine::Point(p.x + width, p.y + height / 2);
        labelAnchor = engine::Point(0, 0.5f);
        labelAt = engine::Point(p.x + width + ah, p.y + height / 2);
        break;
    case kZyArrowLeft:
        rotation = 90;
        arrowAt = engine::Point(p.x, p.y + height / 2);
        labelAnchor = engine::Point(1, 0.5f);
        labelAt = engine::Point(p.x - ah, p.y + height / 2);
        break;
    default: break;
    }
    m_arrow->setRotation(rotation);
    m_arrow->setPosition(arrowAt);
    m_arrow->runAction(pulse());
    if (m_label) {
        m_label->setAnchorPoint(labelAnchor);
        m_label->setPosition(labelAt);
    }
}

void ZyGuideMaskLayer::onEnter() {
    engine::Layer::onEnter();
    if (m_mask && m_holeLayer) {
        // Clearing first makes each entry start from an even black at 0.6 opacity, so repeated
        // entries do not add up.
        m_mask->beginWithClear(0, 0, 0, kMaskOpacity);
        m_mask->visitNode(m_holeLayer);
        m_mask->end();
    }
}

void ZyGuideMaskLayer::onExit() { engine::Layer::onExit(); }

bool ZyGuideMaskLayer::touchBegan(engine::Touch* touch) {
    const engine::Point at = touch->getLocation();
    if (m_holeLayer && m_holeWidth != 0 && m_holeHeight != 0) {
        const engine::Point p = m_holeLayer->getPosition();
        // Edges count as inside. The touch is compared with the hole in window points, which
        // relies on this layer standing at the window's origin.
        if (at.x >= p.x && at.x <= p.x + m_holeWidth && at.y >= p.y && at.y <= p.y + m_holeHeight) {
            if (m_holeCompletesStep && m_stepPending) {
                // Cleared before the call, so neither a later touch nor one arriving during
                // completion completes a second step.
                m_stepPending = false;
                ZyTutorialManager::sharedInstance()->completeCurrentStep();
            }
            // Not claiming the touch lets it go on to the control beneath; touches elsewhere
            // return true and are swallowed.
            return false;
        }
    }
    return true;
}

const engine::Color3& ZyGuideMaskLayer::getColor() const {
    // Returns a reference, so the fallback has to be a constant that outlives the call.
    return m_mask && m_mask->getSprite() ? m_mask->getSprite()->getColor() : kWhite;
}

void ZyGuideMaskLayer::setOpacity(uint8_t opacity) {
    // Affects the dimming alone; the circle, arrow and text keep their own opacity.
    if (m_mask && m_mask->getSprite()) m_mask->getSprite()->setOpacity(opacity);
}

uint8_t ZyGuideMaskLayer::getOpacity() const {
    return m_mask && m_mask->getSprite() ? m_mask->getSprite()->getOpacity() : 255;
}
