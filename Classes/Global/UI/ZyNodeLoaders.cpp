// The layout loaders of the game's own node classes.
#include "Global/UI/ZyNodeLoaders.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Global/UI/ZySprite.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"

namespace {

// The aligned placement shared by the sprite, nine-slice and button loaders: anchor 0, or the
// plain setter for a node of another class.
template <class Aligned>
bool placeAligned(engine::Node* node, const engine::LayoutProperty& p, const engine::Point& pos,
                  int type) {
    // False means that the property is not a position and the node was left alone; the loaders
    // then report it through unexpectedProperty.
    if (p.name != "position") return false;
    const engine::Point at = ZyDesignerPosition(p, pos, type);
    // The aligned setter is reached only through the concrete type, so the class is tested at run
    // time. The node must not be null: a failed cast falls through to a call on it.
    if (auto* aligned = dynamic_cast<Aligned*>(node))
        aligned->setPosition(at, kZyAlignmentBottomLeft);
    else
        node->setPosition(at);
    return true;
}

}  // namespace

engine::Point ZyDesignerPosition(const engine::LayoutProperty& p, const engine::Point& position,
                                 int type) {
    const float f = engine::Director::getInstance()->getContentScaleFactor();
    // With a factor of 2 a parent of 320 by 480 counts as 640 by 960.
    const engine::Size container(p.containerSize.width * f, p.containerSize.height * f);
    const engine::Point once = engine::LayoutReader::absolutePosition(position, type, container);
    // The second pass takes the result of the first with the same type and container, so it is no
    // harmless repeat. Under a rule that gave width minus x, 100 in a width of 640 would become
    // 540 and then 100 again.
    return engine::LayoutReader::absolutePosition(once, type, container);
}

// Has to run before a layout that names these classes is read with this library.
void ZyRegisterNodeLoaders(engine::NodeLoaderLibrary* library) {
    library->registerLoader("ZySprite", ZySpriteLoader::create());
    library->registerLoader("ZyScale9Sprite", ZyScale9SpriteLoader::create());
    library->registerLoader("ZyButton", ZyButtonLoader::create());
    library->registerLoader("ZyLabel", ZyLabelLoader::create());
    library->registerLoader("ZyMenu", ZyMenuLoader::create());
}

// ZySpriteLoader

ZySpriteLoader* ZySpriteLoader::create() {
    // The loaders have no init step that could fail, so finishCreate gets a plain true.
    return engine::finishCreate(new ZySpriteLoader(), true);
}

engine::Node* ZySpriteLoader::createNode(engine::Node* /*parent*/,
                                         engine::LayoutContext* /*context*/) {
    // Made bare: apart from the position, its properties go to the handlers inherited from
    // engine::SpriteLoader.
    return ZySprite::create();
}

void ZySpriteLoader::onPosition(engine::Node* node, const engine::LayoutProperty& p,
                                const engine::Point& position, int type) {
    if (!placeAligned<ZySprite>(node, p, position, type)) unexpectedProperty(node, p);
}

// ZyScale9SpriteLoader

ZyScale9SpriteLoader* ZyScale9SpriteLoader::create() {
    return engine::finishCreate(new ZyScale9SpriteLoader(), true);
}

engine::Node* ZyScale9SpriteLoader::createNode(engine::Node* /*parent*/,
                                               engine::LayoutContext* /*context*/) {
    return ZyScale9Sprite::create();
}

void ZyScale9SpriteLoader::onPosition(engine::Node* node, const engine::LayoutProperty& p,
                                      const engine::Point& position, int type) {
    if (!placeAligned<ZyScale9Sprite>(node, p, position, type)) unexpectedProperty(node, p);
}

// ZyButtonLoader

ZyButtonLoader* ZyButtonLoader::create() {
    return engine::finishCreate(new ZyButtonLoader(), true);
}

engine::Node* ZyButtonLoader::createNode(engine::Node* /*parent*/,
                                         engine::LayoutContext* /*context*/) {
    return ZyButton::create();
}

void ZyButtonLoader::onPosition(engine::Node* node, const engine::LayoutProperty& p,
                                const engine::Point& position, int type) {
    // The cast asks for ZyNode and not for ZyButton, so any ZyNode takes the aligned way. That
    // setter is virtual, so an override in the node's class still applies.
    if (!placeAligned<ZyNode>(node, p, position, type)) unexpectedProperty(node, p);
}

// ZyLabelLoader

ZyLabelLoader* ZyLabelLoader::create() { return engine::finishCreate(new ZyLabelLoader(), true); }

engine::Node* ZyLabelLoader::createNode(engine::Node* /*parent*/,
                                        engine::LayoutContext* /*context*/) {
    return ZyLabel::create();
}

void ZyLabelLoader::onFloat(engine::Node* node, const engine::LayoutProperty& p, float value) {
    auto* label = dynamic_cast<ZyLabel*>(node);
    // Both tests must hold. Another property, or a node that is not a ZyLabel, goes on to the
    // engine's loader, so no value is dropped here.
    if (label && p.name == "fontSize")
        label->setFontSize(value);
    else
        engine::LabelLoader::onFloat(node, p, value);
}

void ZyLabelLoader::onFont(engine::Node* node, const engine::LayoutProperty& p,
                           const std::string& fontName) {
    auto* label = dynamic_cast<ZyLabel*>(node);
    // The same split as in onFloat: only the font name of a ZyLabel is taken here, the rest goes
    // to the base.
    if (label && p.name == "fontName")
        label->setFontName(fontName);
    else
        engine::LabelLoader::onFont(node, p, fontName);
}

void ZyLabelLoader::onByte(engine::Node* node, const engine::LayoutProperty& p, uint8_t value) {
    auto* label = dynamic_cast<ZyLabel*>(node);
    // Only opacity is taken over; other byte properties stay with the engine's loader.
    if (label && p.name == "opacity")
        label->setOpacity(value);
    else
        engine::LabelLoader::onByte(node, p, value);
}

// ZyMenuLoader

ZyMenuLoader* ZyMenuLoader::create() { return engine::finishCreate(new ZyMenuLoader(), true); }

void ZyMenuLoader::onPosition(engine::Node* node, const engine::LayoutProperty& p,
                              const engine::Point& position, int type) {
    // placeAligned is not used here, so the name is checked by hand, and an unexpected property
    // must return before the node is moved.
    if (p.name != "position") {
        unexpectedProperty(node, p);
        return;
    }
    const engine::Point at = ZyDesignerPosition(p, position, type);
    // createNode is not overridden, so the node is the engine's own menu without an aligned
    // setter. The point is therefore converted first, which is what ZyNode::setPosition does for
    // its own nodes.
    node->setPosition(ZyGetScreenPoint(at.x, at.y, kZyAlignmentBottomLeft));
}
