// Node loaders for the layout reader: one per class name, with one handler per property type,
// and the library that finds them by name. A game loader subclasses one, replaces createNode()
// and overrides the handlers it needs, passing the names it does not handle to its base.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Dictionary;
class LayoutContext;
class Node;
class SpriteFrame;
class Texture;

// What a handler knows of the property it applies.
struct LayoutProperty {
    std::string name;
    std::string type;
    Node* parent = nullptr;            // the node's parent-to-be; null for the root
    Size containerSize;                // what position and size types measure against
    bool animated = false;             // also kept as a base value
    const Json::Value* raw = nullptr;  // the value as the file gives it
    LayoutContext* context = nullptr;
};

// The "Node" loader. Properties: "position" (position), "contentSize" (size), "anchorPoint"
// (point), "scale" (scale), "rotation" (degrees), "visible" (bool), "zOrder" (integer), and on
// nodes with colour "color" (color) and "opacity" (byte). Everything else is logged and ignored.
class NodeLoader : public Object {
public:
    static NodeLoader* create();

    // A new node, or null (the read then fails).
    virtual Node* createNode(Node* parent, LayoutContext* context);
    // Reads the value for the property's type and hands it to that type's handler; an unknown
    // type or a malformed value is logged and ignored.
    void applyProperty(Node* node, const LayoutProperty& property);

    // Positions and sizes come raw: the base loaders convert them once with the reader's rules.
    virtual void onPosition(Node* node, const LayoutProperty& property, const Point& position,
                            int type);
    virtual void onSize(Node* node, const LayoutProperty& property, const Size& size, int type);
    virtual void onPoint(Node* node, const LayoutProperty& property, const Point& point);
    virtual void onScale(Node* node, const LayoutProperty& property, float scaleX, float scaleY);
    virtual void onDegrees(Node* node, const LayoutProperty& property, float degrees);
    virtual void onFloat(Node* node, const LayoutProperty& property, float value);
    virtual void onInteger(Node* node, const LayoutProperty& property, int value);
    virtual void onByte(Node* node, const LayoutProperty& property, uint8_t value);
    virtual void onBool(Node* node, const LayoutProperty& property, bool value);
    virtual void onText(Node* node, const LayoutProperty& property, const std::string& text);
    virtual void onFont(Node* node, const LayoutProperty& property, const std::string& fontName);
    virtual void onFntFile(Node* node, const LayoutProperty& property, const std::string& fntFile);
    // Resolved through the texture and sprite-frame caches; one that cannot be found is logged
    // and its property ignored before any handler runs.
    virtual void onTexture(Node* node, const LayoutProperty& property, Texture* texture);
    virtual void onSpriteFrame(Node* node, const LayoutProperty& property, SpriteFrame* frame);
    virtual void onColor(Node* node, const LayoutProperty& property, const Color3& color);
    virtual void onBlendFunc(Node* node, const LayoutProperty& property, const BlendFunc& blend);
    virtual void onInsets(Node* node, const LayoutProperty& property, const Rect& insets);
    virtual void onCallback(Node* node, const LayoutProperty& property,
                            const std::string& callback);

protected:
    NodeLoader() = default;
    // Logs "Unexpected property: '<name>'!" and ignores the property.
    void unexpectedProperty(Node* node, const LayoutProperty& property);
};

// "Layer": the node's properties, "touchEnabled" and "keysEnabled" (bool), "touchPriority"
// (integer).
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onBool(Node* node, const LayoutProperty& property, bool value) override;
    void onInteger(Node* node, const LayoutProperty& property, int value) override;

protected:
    LayerLoader() = default;
};

// "ColorLayer": the layer's properties and "blendFunc".
class ColorLayerLoader : public LayerLoader {
public:
    static ColorLayerLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onBlendFunc(Node* node, const LayoutProperty& property, const BlendFunc& blend) override;

protected:
    ColorLayerLoader() = default;
};

// "Sprite": the node's properties, "displayFrame" (spriteFrame), "texture" (the whole image),
// "flipX" and "flipY" (bool), "blendFunc".
class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onSpriteFrame(Node* node, const LayoutProperty& property, SpriteFrame* frame) override;
    void onTexture(Node* node, const LayoutProperty& property, Texture* texture) override;
    void onBool(Node* node, const LayoutProperty& property, bool value) override;
    void onBlendFunc(Node* node, const LayoutProperty& property, const BlendFunc& blend) override;

protected:
    SpriteLoader() = default;
};

// "Scale9Sprite": the node's properties, "spriteFrame", "preferredSize" (size), "capInsets"
// (insets), "insetLeft", "insetTop", "insetRight", "insetBottom" (float), "blendFunc".
class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onSpriteFrame(Node* node, const LayoutProperty& property, SpriteFrame* frame) override;
    void onSize(Node* node, const LayoutProperty& property, const Size& size, int type) override;
    void onInsets(Node* node, const LayoutProperty& property, const Rect& insets) override;
    void onFloat(Node* node, const LayoutProperty& property, float value) override;
    void onBlendFunc(Node* node, const LayoutProperty& property, const BlendFunc& blend) override;

protected:
    Scale9SpriteLoader() = default;
};

// "Label": the sprite's properties, "string" (text), "fontName" (font), "fontSize" (float),
// "dimensions" (size), "horizontalAlignment" and "verticalAlignment" (integer 0..2).
class LabelLoader : public SpriteLoader {
public:
    static LabelLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onText(Node* node, const LayoutProperty& property, const std::string& text) override;
    void onFont(Node* node, const LayoutProperty& property, const std::string& fontName) override;
    void onFloat(Node* node, const LayoutProperty& property, float value) override;
    void onSize(Node* node, const LayoutProperty& property, const Size& size, int type) override;
    void onInteger(Node* node, const LayoutProperty& property, int value) override;

protected:
    LabelLoader() = default;
};

// "BitmapLabel": the node's properties, "fntFile", "string" (text), "blendFunc".
class BitmapLabelLoader : public NodeLoader {
public:
    static BitmapLabelLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onFntFile(Node* node, const LayoutProperty& property, const std::string& fntFile) override;
    void onText(Node* node, const LayoutProperty& property, const std::string& text) override;
    void onBlendFunc(Node* node, const LayoutProperty& property, const BlendFunc& blend) override;

protected:
    BitmapLabelLoader() = default;
};

// "Menu": the layer's properties and "enabled" (bool).
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onBool(Node* node, const LayoutProperty& property, bool value) override;

protected:
    MenuLoader() = default;
};

// "MenuItem": the node's properties, "normalSpriteFrame", "selectedSpriteFrame",
// "disabledSpriteFrame", "enabled" (bool) and "callback", resolved by the owner.
class MenuItemLoader : public NodeLoader {
public:
    static MenuItemLoader* create();
    Node* createNode(Node* parent, LayoutContext* context) override;
    void onSpriteFrame(Node* node, const LayoutProperty& property, SpriteFrame* frame) override;
    void onBool(Node* node, const LayoutProperty& property, bool value) override;
    void onCallback(Node* node, const LayoutProperty& property,
                    const std::string& callback) override;

protected:
    MenuItemLoader() = default;
};

// Loaders by class name.
class NodeLoaderLibrary : public Object {
public:
    // Empty.
    static NodeLoaderLibrary* create();
    // With the base loaders: "Node", "Layer", "ColorLayer", "Sprite", "Scale9Sprite", "Label",
    // "BitmapLabel", "Menu", "MenuItem".
    static NodeLoaderLibrary* createDefault();
    ~NodeLoaderLibrary() override;

    // Retained; a loader registered again under a name replaces the earlier one.
    void registerLoader(const std::string& className, NodeLoader* loader);
    void unregisterLoader(const std::string& className);
    // Null when no loader has the name.
    NodeLoader* getLoader(const std::string& className) const;
    void registerDefaultLoaders();

private:
    NodeLoaderLibrary();

    Dictionary* m_loaders;
};

}  // namespace engine
