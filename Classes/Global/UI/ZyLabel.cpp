// The program's text label.
#include "Global/UI/ZyLabel.h"

#include "engine/sprites/Texture.h"

// Makes text labels and keeps an optional shadow sprite in step with them. The public factories
// differ only in shadow mode and default layout and all go through make, which initialises the
// label and then has attachShadow add the sprite as a child. From then on the overridden setters
// change the label first and pass the change to the shadow, which they look up by tag each time.
// This switch is shared by the whole program and affects only labels made later through the plain
// factories.
bool ZyLabel::sm_shadowEnable = true;

namespace {
const engine::Color3 kBlack(0, 0, 0);
const engine::TextAlignment kLeft = engine::TextAlignment::Left;
const engine::VerticalTextAlignment kTop = engine::VerticalTextAlignment::Top;

// Tells the standard shadow from one given another colour through attachShadow; setColor hides or
// shows only the black one.
bool isBlack(const engine::Color3& c) { return c.r == 0 && c.g == 0 && c.b == 0; }
}  // namespace

// Null text means a label without content: the font, size and layout arguments are then ignored
// and the shadow is placed for size 30, an offset of 2.55. An empty string is not null and takes
// the full path.
ZyLabel* ZyLabel::make(Shadow shadow, const std::string* text, const std::string& fontName,
                       float fontSize, const engine::Size& dimensions,
                       engine::TextAlignment alignment,
                       engine::VerticalTextAlignment verticalAlignment) {
    // Read now: a label keeps the look it was made with when the setting changes later.
    const bool withShadow =
        shadow == Shadow::Always || (shadow == Shadow::BySwitch && sm_shadowEnable);
    auto* label = new ZyLabel();
    bool ok = text ? label->initWithString(*text, fontName, fontSize, dimensions, alignment,
                                           verticalAlignment)
                   : label->init();
    // The result may be null after a failed initialisation, hence the test before the shadow is
    // attached.
    label = engine::finishCreate(label, ok);
    if (label && withShadow)
        attachShadow(label, engine::Sprite::create(), text ? fontSize : kDefaultShadowFontSize,
                     kBlack);
    return label;
}

ZyLabel* ZyLabel::create() {
    return make(Shadow::BySwitch, nullptr, "", 0, engine::Size(), kLeft, kTop);
}

// Without dimensions the text is centred; the overloads with dimensions take the alignment from
// the caller.
ZyLabel* ZyLabel::create(const std::string& text, const std::string& fontName, float fontSize) {
    return make(Shadow::BySwitch, &text, fontName, fontSize, engine::Size(),
                engine::TextAlignment::Center, kTop);
}

ZyLabel* ZyLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                         const engine::Size& dimensions, engine::TextAlignment alignment) {
    return make(Shadow::BySwitch, &text, fontName, fontSize, dimensions, alignment, kTop);
}

ZyLabel* ZyLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                         const engine::Size& dimensions, engine::TextAlignment alignment,
                         engine::VerticalTextAlignment verticalAlignment) {
    return make(Shadow::BySwitch, &text, fontName, fontSize, dimensions, alignment,
                verticalAlignment);
}

// The mode is Always, so the shadow switch has no say here.
ZyLabel* ZyLabel::createWithBlackShadow() {
    return make(Shadow::Always, nullptr, "", 0, engine::Size(), kLeft, kTop);
}

ZyLabel* ZyLabel::createWithBlackShadow(const std::string& text, const std::string& fontName,
                                        float fontSize) {
    return make(Shadow::Always, &text, fontName, fontSize, engine::Size(),
                engine::TextAlignment::Center, kTop);
}

ZyLabel* ZyLabel::createWithBlackShadow(const std::string& text, const std::string& fontName,
                                        float fontSize, const engine::Size& dimensions,
                                        engine::TextAlignment alignment) {
    return make(Shadow::Always, &text, fontName, fontSize, dimensions, alignment, kTop);
}

ZyLabel* ZyLabel::createWithBlackShadow(const std::string& text, const std::string& fontName,
                                        float fontSize, const engine::Size& dimensions,
                                        engine::TextAlignment alignment,
                                        engine::VerticalTextAlignment verticalAlignment) {
    return make(Shadow::Always, &text, fontName, fontSize, dimensions, alignment,
                verticalAlignment);
}

// Never holds only for the making: attachShadow can still give such a label a shadow later.
ZyLabel* ZyLabel::createWithoutShadow() {
    return make(Shadow::Never, nullptr, "", 0, engine::Size(), kLeft, kTop);
}

ZyLabel* ZyLabel::createWithoutShadow(const std::string& text, const std::string& fontName,
                                      float fontSize) {
    return make(Shadow::Never, &text, fontName, fontSize, engine::Size(),
                engine::TextAlignment::Center, kTop);
}

ZyLabel* ZyLabel::createWithoutShadow(const std::string& text, const std::string& fontName,
                                      float fontSize, const engine::Size& dimensions,
                                      engine::TextAlignment alignment) {
    return make(Shadow::Never, &text, fontName, fontSize, dimensions, alignment, kTop);
}

ZyLabel* ZyLabel::createWithoutShadow(const std::string& text, const std::string& fontName,
                                      float fontSize, const engine::Size& dimensions,
                                      engine::TextAlignment alignment,
                                      engine::VerticalTextAlignment verticalAlignment) {
    return make(Shadow::Never, &text, fontName, fontSize, dimensions, alignment, verticalAlignment);
}

// Size 20 gives 1.7. Size 10 would give 0.85 and is raised to 1, so small text still shows a
// shadow.
float ZyLabel::shadowOffset(float fontSize) {
    const float d = 0.085f * fontSize;
    return d > 1 ? d : 1;
}

// The rectangle is set again with each texture, since new text or a new size changes its
// dimensions and the old rectangle would cut or stretch it. A null texture has no size to read, so
// the rectangle is left alone.
void ZyLabel::showTextureOn(engine::Sprite* shadow, engine::Texture* texture) {
    shadow->setTexture(texture);
    if (texture) shadow->setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
}

void ZyLabel::attachShadow(ZyLabel* label, engine::Sprite* sprite, float fontSize,
                           const engine::Color3& color) {
    if (!label || !sprite) return;
    // The engine has no sprite batches, so the shadow is simply the label's own child.
    sprite->removeFromParent();
    // Both anchor and position count from the label's lower left corner, so (d, -d) is exactly the
    // shift to the right and down.
    sprite->setAnchorPoint(engine::Point());
    const float d = shadowOffset(fontSize);
    sprite->setPosition(engine::Point(d, -d));
    sprite->setColor(color);
    // Copies the rendering the label already has; later ones arrive through setTexture.
    showTextureOn(sprite, label->getTexture());
    // The tag is what getShadow searches for, so no other child of a label may use it. This step
    // does not judge the text colour; the next setColor does.
    label->addChild(sprite, kShadowZOrder, kShadowTag);
}

// Looking the child up each time instead of keeping a pointer means a removed shadow is simply not
// found. A child of another class under this tag also gives null.
engine::Sprite* ZyLabel::getShadow() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kShadowTag));
}

void ZyLabel::setTexture(engine::Texture* texture) {
    engine::Label::setTexture(texture);
    engine::Sprite* shadow = getShadow();
    // Also the way out for a texture set during initialisation, before a shadow exists.
    if (!shadow) return;
    showTextureOn(shadow, texture);
    // Worked out again from the label's own size, which replaces the size 30 assumed for a label
    // made without text.
    const float d = shadowOffset(getFontSize());
    shadow->setPosition(engine::Point(d, -d));
}

void ZyLabel::setColor(const engine::Color3& color) {
    engine::Label::setColor(color);
    engine::Sprite* shadow = getShadow();
    // The limit is strict: (50, 50, 50) adds up to 150 and hides the shadow, (51, 50, 50) shows
    // it. A coloured shadow keeps its visibility.
    if (shadow && isBlack(shadow->getColor()))
        shadow->setVisible(color.r + color.g + color.b > 150);
}

void ZyLabel::setOpacity(uint8_t opacity) {
    engine::Label::setOpacity(opacity);
    if (engine::Sprite* shadow = getShadow()) shadow->setOpacity(opacity);
}

void ZyLabel::setFontSize(float fontSize) {
    engine::Label::setFontSize(fontSize);
    if (engine::Sprite* shadow = getShadow()) {
        // Uses the size the label reports after the change, the same source as setTexture, so both
        // place the shadow alike.
        const float d = shadowOffset(getFontSize());
        shadow->setPosition(engine::Point(d, -d));
    }
}

// The offset depends on the size alone, so a new font needs no shadow work here.
void ZyLabel::setFontName(const std::string& fontName) { engine::Label::setFontName(fontName); }
