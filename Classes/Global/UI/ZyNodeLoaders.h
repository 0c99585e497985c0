// The layout loaders of the UI kit's node classes, registered by class name in the game's loader
// library; the feature screens' own loaders come from the screen factory.
#pragma once

#include "engine/layout/NodeLoader.h"

namespace engine {
class NodeLoaderLibrary;
}

// Registers the five loaders: "ZySprite", "ZyScale9Sprite", "ZyButton", "ZyLabel", "ZyMenu".
void ZyRegisterNodeLoaders(engine::NodeLoaderLibrary* library);

// The designer's position of a node: converted twice with the reader's rule for its type, in a
// container of the parent's size times the content scale factor, as the engine's own node loader
// of the designer did.
engine::Point ZyDesignerPosition(const engine::LayoutProperty& property,
                                 const engine::Point& position, int type);

// Sprites, nine-slices and buttons are placed through their aligned setPosition with anchor 0.
class ZySpriteLoader : public engine::SpriteLoader {
public:
    static ZySpriteLoader* create();
    engine::Node* createNode(engine::Node* parent, engine::LayoutContext* context) override;
    void onPosition(engine::Node* node, const engine::LayoutProperty& property,
                    const engine::Point& position, int type) override;

protected:
    ZySpriteLoader() = default;
};

class ZyScale9SpriteLoader : public engine::Scale9SpriteLoader {
public:
    static ZyScale9SpriteLoader* create();
    engine::Node* createNode(engine::Node* parent, engine::LayoutContext* context) override;
    void onPosition(engine::Node* node, const engine::LayoutProperty& property,
                    const engine::Point& position, int type) override;

protected:
    ZyScale9SpriteLoader() = default;
};

class ZyButtonLoader : public engine::NodeLoader {
public:
    static ZyButtonLoader* create();
    engine::Node* createNode(engine::Node* parent, engine::LayoutContext* context) override;
    void onPosition(engine::Node* node, const engine::LayoutProperty& property,
                    const engine::Point& position, int type) override;

protected:
    ZyButtonLoader() = default;
};

// Labels through the plain factory (so they follow the shadow switch); "fontSize", "fontName" and
// "opacity" go through the label so that its shadow follows.
class ZyLabelLoader : public engine::LabelLoader {
public:
    static ZyLabelLoader* create();
    engine::Node* createNode(engine::Node* parent, engine::LayoutContext* context) override;
    void onFloat(engine::Node* node, const engine::LayoutProperty& property, float value) override;
    void onFont(engine::Node* node, const engine::LayoutProperty& property,
                const std::string& fontName) override;
    void onByte(engine::Node* node, const engine::LayoutProperty& property, uint8_t value) override;

protected:
    ZyLabelLoader() = default;
};

// An engine menu placed through ZyGetScreenPoint with anchor 0.
class ZyMenuLoader : public engine::MenuLoader {
public:
    static ZyMenuLoader* create();
    void onPosition(engine::Node* node, const engine::LayoutProperty& property,
                    const engine::Point& position, int type) override;

protected:
    ZyMenuLoader() = default;
};
