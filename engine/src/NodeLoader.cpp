// Node loaders: property values read by type, the base loaders' handlers, and the library.
#include "engine/NodeLoader.h"

#include "LayoutJson.h"
#include "engine/BitmapLabel.h"
#include "engine/ColorLayer.h"
#include "engine/Colorable.h"
#include "engine/Dictionary.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Turns the typed properties of a layout into calls on nodes. applyProperty finds the property's
// type in kPropertyTypes; the matching reader checks the JSON and calls one typed handler on the
// loader. A handler acts on the property names it knows and passes the rest to its base class,
// until unexpectedProperty logs what nobody took. Malformed values, unknown types and missing
// images are logged and skipped, with no error handed to the caller. NodeLoaderLibrary maps class
// names to the loaders.
const char* fileOf(const LayoutProperty& p) { return p.context ? p.context->getFile().c_str() : ""; }

using layoutjson::member;
using layoutjson::readByte;
using layoutjson::readFloat;
using layoutjson::readInt;
using layoutjson::readString;

// False both for an absent key and for a value that is not a float, so a missing coordinate is
// reported as malformed like a bad one.
bool readFloatMember(const Json::Value& object, const char* key, float& out) {
    const Json::Value* v = member(object, key);
    return v && readFloat(*v, out);
}

// The optional "type" of a position or size: 0 when absent, else 0..5.
bool readTypeMember(const Json::Value& object, int& out) {
    const Json::Value* v = member(object, "type");
    out = 0;
    if (!v) return true;
    // On failure out may hold the rejected number, 7 for example; the callers return without using
    // it.
    return readInt(*v, out) && out >= 0 && out <= 5;
}

// Exactly two elements are needed: [1, 2, 3] fails instead of losing its third number. The array
// test comes first because size() also counts the members of an object.
bool readFloatPair(const Json::Value& v, float& a, float& b) {
    return v.isArray() && v.size() == 2 && readFloat(v[0u], a) && readFloat(v[1u], b);
}

struct BlendName {
    const char* name;
    unsigned factor;
};

// The spellings a layout may use for a blend factor, matched with case. A further factor needs
// only a row here.
const BlendName kBlendNames[] = {
    {"zero", blend::kZero},
    {"one", blend::kOne},
    {"srcColor", blend::kSrcColor},
    {"oneMinusSrcColor", blend::kOneMinusSrcColor},
    {"srcAlpha", blend::kSrcAlpha},
    {"oneMinusSrcAlpha", blend::kOneMinusSrcAlpha},
    {"dstAlpha", blend::kDstAlpha},
    {"oneMinusDstAlpha", blend::kOneMinusDstAlpha},
    {"dstColor", blend::kDstColor},
    {"oneMinusDstColor", blend::kOneMinusDstColor},
};

// An unknown name returns false and leaves out as it was; readBlendFunc then rejects the whole
// pair, so a node never gets half a blend function.
bool readBlendFactor(const Json::Value& v, unsigned& out) {
    if (!v.isString()) return false;
    std::string name = v.asString();
    for (const BlendName& b : kBlendNames) {
        if (name == b.name) {
            out = b.factor;
            return true;
        }
    }
    return false;
}

// A frame of a sheet, or with no sheet the whole image of that name.
SpriteFrame* resolveFrame(const Json::Value& v, const LayoutProperty& p, bool& malformed) {
    std::string sheet, name;
    const Json::Value* n = member(v, "name");
    const Json::Value* s = member(v, "sheet");
    // Two failures are kept apart. Malformed means the JSON has the wrong shape, which the caller
    // reports; null with malformed false means that no such frame was found, which is logged here.
    // A sheet may be absent or empty, but one that is present must read as a string.
    malformed = !n || !readString(*n, name) || name.empty() || (s && !readString(*s, sheet));
    if (malformed) return nullptr;
    SpriteFrame* frame = nullptr;
    if (sheet.empty()) {
        Texture* texture = TextureCache::getInstance()->addImage(name);
        frame = texture ? SpriteFrame::create(texture) : nullptr;
    } else if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
        // The sheet is loaded first so that its frames are in the cache. The lookup passes the
        // frame's name alone, not the sheet's, so frame names should differ between sheets.
        frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    }
    // Without a sheet the last two arguments are empty strings, so one format serves both cases.
    if (!frame)
        log("LayoutReader: %s: property '%s': no sprite frame \"%s\"%s%s", fileOf(p), p.name.c_str(),
            name.c_str(), sheet.empty() ? "" : " in ", sheet.c_str());
    return frame;
}

// Reads one value for its type and calls the handler; false when the value is malformed.
typedef bool (*PropertyReader)(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v);

// Shows the pattern of the readers: parse into locals, return false before the node is touched if
// a part is bad, then call the loader once. Here x and y are required and the type is optional.
bool readPosition(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Point pos;
    int type = 0;
    if (!readFloatMember(v, "x", pos.x) || !readFloatMember(v, "y", pos.y) || !readTypeMember(v, type))
        return false;
    loader.onPosition(node, p, pos, type);
    return true;
}

// The keys are w and h, and both are required: a lone {"w": 10} is malformed and does not give a
// height of zero.
bool readSize(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Size size;
    int type = 0;
    if (!readFloatMember(v, "w", size.width) || !readFloatMember(v, "h", size.height) ||
        !readTypeMember(v, type))
        return false;
    loader.onSize(node, p, size, type);
    return true;
}

bool readPoint(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Point point;
    if (!readFloatPair(v, point.x, point.y)) return false;
    loader.onPoint(node, p, point);
    return true;
}

// A single number is malformed; an even scale of 2 is written [2, 2].
bool readScale(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    float sx = 1, sy = 1;
    if (!readFloatPair(v, sx, sy)) return false;
    loader.onScale(node, p, sx, sy);
    return true;
}

bool readDegrees(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    float f = 0;
    if (!readFloat(v, f)) return false;
    loader.onDegrees(node, p, f);
    return true;
}

bool readFloatValue(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    float f = 0;
    if (!readFloat(v, f)) return false;
    loader.onFloat(node, p, f);
    return true;
}

bool readInteger(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    int i = 0;
    if (!readInt(v, i)) return false;
    loader.onInteger(node, p, i);
    return true;
}

bool readByteValue(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    uint8_t b = 0;
    if (!readByte(v, b)) return false;
    loader.onByte(node, p, b);
    return true;
}

// Only JSON true and false pass; 0, 1 and "true" are malformed.
bool readBool(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    if (!v.isBool()) return false;
    loader.onBool(node, p, v.asBool());
    return true;
}

// There is no test for an empty string, unlike in readTexture, so a text can be set to nothing.
bool readText(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    std::string s;
    if (!readString(v, s)) return false;
    loader.onText(node, p, s);
    return true;
}

bool readFont(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    std::string s;
    if (!readString(v, s)) return false;
    loader.onFont(node, p, s);
    return true;
}

// Only the string is checked here. Whether the font can be loaded shows in the handler, which logs
// the failure itself.
bool readFntFile(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    std::string s;
    if (!readString(v, s)) return false;
    loader.onFntFile(node, p, s);
    return true;
}

bool readTexture(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    std::string file;
    if (!readString(v, file) || file.empty()) return false;
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("LayoutReader: %s: property '%s': no image \"%s\"", fileOf(p), p.name.c_str(), file.c_str());
        // True, because the value was well formed and the missing image is already logged; false
        // would make applyProperty log it again as malformed.
        return true;
    }
    loader.onTexture(node, p, texture);
    return true;
}

bool readSpriteFrame(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    bool malformed = false;
    SpriteFrame* frame = resolveFrame(v, p, malformed);
    if (malformed) return false;
    // A missing frame has been logged by resolveFrame. Skipping the handler leaves the node's
    // image alone and lets the handlers use the frame without a null check.
    if (frame) loader.onSpriteFrame(node, p, frame);
    return true;
}

bool readColor(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Color3 c;
    // Three bytes and no alpha: [255, 128, 0] is orange, and a fourth element makes the value
    // malformed. Opacity is a property of its own, read as a byte.
    if (!v.isArray() || v.size() != 3 || !readByte(v[0u], c.r) || !readByte(v[1u], c.g) || !readByte(v[2u], c.b))
        return false;
    loader.onColor(node, p, c);
    return true;
}

bool readBlendFunc(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    BlendFunc b;
    // The source factor comes first: ["srcAlpha", "oneMinusSrcAlpha"] is ordinary alpha blending.
    if (!v.isArray() || v.size() != 2 || !readBlendFactor(v[0u], b.src) || !readBlendFactor(v[1u], b.dst))
        return false;
    loader.onBlendFunc(node, p, b);
    return true;
}

// The value is a rectangle, given by corner and size, not four margins. Single margins such as
// insetLeft come as floats and reach onFloat instead.
bool readInsets(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Rect r;
    if (!readFloatMember(v, "x", r.origin.x) || !readFloatMember(v, "y", r.origin.y) ||
        !readFloatMember(v, "w", r.size.width) || !readFloatMember(v, "h", r.size.height))
        return false;
    loader.onInsets(node, p, r);
    return true;
}

// Only the name is read here; MenuItemLoader::onCallback looks it up with the layout's owner.
bool readCallback(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    std::string s;
    if (!readString(v, s)) return false;
    loader.onCallback(node, p, s);
    return true;
}

struct PropertyType {
    const char* name;
    PropertyReader read;
};

// The type names a layout may use, each with its reader. applyProperty stops at the first match,
// so a name must appear once. A new type needs a row here, a reader, and a handler in NodeLoader
// that ends in unexpectedProperty.
const PropertyType kPropertyTypes[] = {
    {"position", readPosition}, {"size", readSize},           {"point", readPoint},
    {"scale", readScale},       {"degrees", readDegrees},     {"float", readFloatValue},
    {"integer", readInteger},   {"byte", readByteValue},      {"bool", readBool},
    {"text", readText},         {"font", readFont},           {"fntFile", readFntFile},
    {"texture", readTexture},   {"spriteFrame", readSpriteFrame}, {"color", readColor},
    {"blendFunc", readBlendFunc}, {"insets", readInsets},     {"callback", readCallback},
};

}  // namespace

// NodeLoader

NodeLoader* NodeLoader::create() { return finishCreate(new NodeLoader(), true); }

// Each override makes the kind of node that the handlers of the same loader cast to, so the two
// must be changed together.
Node* NodeLoader::createNode(Node* /*parent*/, LayoutContext* /*context*/) { return Node::create(); }

void NodeLoader::applyProperty(Node* node, const LayoutProperty& property) {
    // A property without a raw value is given to its reader as JSON null, so readers can take a
    // reference and need no pointer check. One static null serves all calls.
    static const Json::Value kNull;
    const Json::Value& value = property.raw ? *property.raw : kNull;
    for (const PropertyType& t : kPropertyTypes) {
        if (property.type != t.name) continue;
        if (!t.read(*this, node, property, value))
            log("LayoutReader: %s: property '%s' has a malformed %s value; ignored", fileOf(property),
                property.name.c_str(), t.name);
        // The search ends even when the value was malformed; going on would log the type as
        // unknown too.
        return;
    }
    log("LayoutReader: %s: property '%s' has the unknown type '%s'; ignored", fileOf(property),
        property.name.c_str(), property.type.c_str());
}

// The end of the handler chain: the property is logged and the node stays as it is. Name and type
// must both fit, so "visible" sent as an integer also lands here, because onInteger does not know
// that name.
void NodeLoader::unexpectedProperty(Node* /*node*/, const LayoutProperty& property) {
    log("Unexpected property: '%s'!", property.name.c_str());
}

// The type and the container's size go through absolutePosition first, so the node receives only
// the resolved position. The containerSize in the property must therefore be filled in before the
// handler runs.
void NodeLoader::onPosition(Node* node, const LayoutProperty& p, const Point& position, int type) {
    if (p.name == "position")
        node->setPosition(LayoutReader::absolutePosition(position, type, p.containerSize));
    else
        unexpectedProperty(node, p);
}

void NodeLoader::onSize(Node* node, const LayoutProperty& p, const Size& size, int type) {
    if (p.name == "contentSize")
        node->setContentSize(LayoutReader::absoluteSize(size, type, p.containerSize));
    else
        unexpectedProperty(node, p);
}

void NodeLoader::onPoint(Node* node, const LayoutProperty& p, const Point& point) {
    if (p.name == "anchorPoint")
        node->setAnchorPoint(point);
    else
        unexpectedProperty(node, p);
}

void NodeLoader::onScale(Node* node, const LayoutProperty& p, float scaleX, float scaleY) {
    if (p.name == "scale") {
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
    } else {
        unexpectedProperty(node, p);
    }
}

void NodeLoader::onDegrees(Node* node, const LayoutProperty& p, float degrees) {
    if (p.name == "rotation")
        node->setRotation(degrees);
    else
        unexpectedProperty(node, p);
}

// The base takes no float property. The handler is here for loaders that do, as Scale9SpriteLoader
// does for its insets.
void NodeLoader::onFloat(Node* node, const LayoutProperty& p, float) { unexpectedProperty(node, p); }

void NodeLoader::onInteger(Node* node, const LayoutProperty& p, int value) {
    if (p.name == "zOrder")
        node->setZOrder(value);
    else
        unexpectedProperty(node, p);
}

void NodeLoader::onByte(Node* node, const LayoutProperty& p, uint8_t value) {
    // Opacity is reached through Colorable and not through Node, so the cast decides: on a node
    // that is not Colorable, "opacity" is reported as unexpected.
    auto* colorable = dynamic_cast<Colorable*>(node);
    if (p.name == "opacity" && colorable)
        colorable->setOpacity(value);
    else
        unexpectedProperty(node, p);
}

void NodeLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    if (p.name == "visible")
        node->setVisible(value);
    else
        unexpectedProperty(node, p);
}

// This and the next four handlers only report the property, as the base has no use for such
// values. Loaders that have one override them, as BitmapLabelLoader does for text and SpriteLoader
// for textures and frames.
void NodeLoader::onText(Node* node, const LayoutProperty& p, const std::string&) { unexpectedProperty(node, p); }
void NodeLoader::onFont(Node* node, const LayoutProperty& p, const std::string&) { unexpectedProperty(node, p); }
void NodeLoader::onFntFile(Node* node, const LayoutProperty& p, const std::string&) { unexpectedProperty(node, p); }
void NodeLoader::onTexture(Node* node, const LayoutProperty& p, Texture*) { unexpectedProperty(node, p); }
void NodeLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame*) { unexpectedProperty(node, p); }

void NodeLoader::onColor(Node* node, const LayoutProperty& p, const Color3& color) {
    // Goes through Colorable as onByte does, so the loaders below need no colour handler of their
    // own.
    auto* colorable = dynamic_cast<Colorable*>(node);
    if (p.name == "color" && colorable)
        colorable->setColor(color);
    else
        unexpectedProperty(node, p);
}

// Blend functions have no shared cast here, unlike colour: each loader that supports them casts to
// its own node class and overrides this.
void NodeLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc&) { unexpectedProperty(node, p); }
void NodeLoader::onInsets(Node* node, const LayoutProperty& p, const Rect&) { unexpectedProperty(node, p); }
void NodeLoader::onCallback(Node* node, const LayoutProperty& p, const std::string&) { unexpectedProperty(node, p); }

// LayerLoader

LayerLoader* LayerLoader::create() { return finishCreate(new LayerLoader(), true); }

Node* LayerLoader::createNode(Node*, LayoutContext*) { return Layer::create(); }

void LayerLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    // A null cast is no error: the property moves on to NodeLoader, which may still know the name,
    // as it does "visible".
    auto* layer = dynamic_cast<Layer*>(node);
    if (layer && p.name == "touchEnabled")
        layer->setTouchEnabled(value);
    else if (layer && p.name == "keysEnabled")
        layer->setKeysEnabled(value);
    else
        NodeLoader::onBool(node, p, value);
}

// Takes only touchPriority; zOrder is an integer too and is found in NodeLoader::onInteger.
void LayerLoader::onInteger(Node* node, const LayoutProperty& p, int value) {
    auto* layer = dynamic_cast<Layer*>(node);
    if (layer && p.name == "touchPriority")
        layer->setTouchPriority(value);
    else
        NodeLoader::onInteger(node, p, value);
}

// ColorLayerLoader

ColorLayerLoader* ColorLayerLoader::create() { return finishCreate(new ColorLayerLoader(), true); }

// ColorLayer::create() gives a window-sized layer with alpha 0, so nothing shows until the layout
// sets an opacity.
Node* ColorLayerLoader::createNode(Node*, LayoutContext*) { return ColorLayer::create(); }

// Falls back to LayerLoader, the direct base, and not to NodeLoader, so a blend handler added
// there would be reached.
void ColorLayerLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    auto* layer = dynamic_cast<ColorLayer*>(node);
    if (layer && p.name == "blendFunc")
        layer->setBlendFunc(blend);
    else
        LayerLoader::onBlendFunc(node, p, blend);
}

// SpriteLoader

SpriteLoader* SpriteLoader::create() { return finishCreate(new SpriteLoader(), true); }

Node* SpriteLoader::createNode(Node*, LayoutContext*) { return Sprite::create(); }

// The JSON type is the same for all loaders, but the property name differs: "displayFrame" for a
// sprite, "spriteFrame" for a Scale9Sprite, and one name for each state of a menu item.
void SpriteLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame* frame) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && p.name == "displayFrame")
        sprite->setDisplayFrame(frame);
    else
        NodeLoader::onSpriteFrame(node, p, frame);
}

void SpriteLoader::onTexture(Node* node, const LayoutProperty& p, Texture* texture) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && p.name == "texture") {
        sprite->setTexture(texture);
        // Set after the texture, to the whole image, so a rectangle from an earlier frame does not
        // crop the new one. The texture is not null here, as readTexture returns before the
        // handler when loading fails.
        sprite->setTextureRect(Rect(Point(), texture->getContentSize()));
    } else {
        NodeLoader::onTexture(node, p, texture);
    }
}

void SpriteLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && p.name == "flipX")
        sprite->setFlipX(value);
    else if (sprite && p.name == "flipY")
        sprite->setFlipY(value);
    else
        NodeLoader::onBool(node, p, value);
}

void SpriteLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && p.name == "blendFunc")
        sprite->setBlendFunc(blend);
    else
        NodeLoader::onBlendFunc(node, p, blend);
}

// Scale9SpriteLoader

Scale9SpriteLoader* Scale9SpriteLoader::create() { return finishCreate(new Scale9SpriteLoader(), true); }

Node* Scale9SpriteLoader::createNode(Node*, LayoutContext*) { return Scale9Sprite::create(); }

void Scale9SpriteLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame* frame) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (!sprite || p.name != "spriteFrame") {
        NodeLoader::onSpriteFrame(node, p, frame);
        return;
    }
    // Without a preferred size yet, the image gives it; a size set before stays.
    bool sized = sprite->getPreferredSize() != Size();
    // The sized flag is taken before this call, so it tells what was set earlier and not what the
    // frame brings.
    sprite->setSpriteFrame(frame);
    // With no size set, a 40 x 20 frame gives a preferred size of 40 x 20. If preferredSize 200 x
    // 60 was applied first it stays, and if it comes later it replaces the image's size, so the
    // order of the two properties does not matter.
    if (!sized) sprite->setPreferredSize(frame->getRect().size);
}

// Takes preferredSize and leaves contentSize to the base. Both are resolved against the
// container's size in the same way.
void Scale9SpriteLoader::onSize(Node* node, const LayoutProperty& p, const Size& size, int type) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && p.name == "preferredSize")
        sprite->setPreferredSize(LayoutReader::absoluteSize(size, type, p.containerSize));
    else
        NodeLoader::onSize(node, p, size, type);
}

void Scale9SpriteLoader::onInsets(Node* node, const LayoutProperty& p, const Rect& insets) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && p.name == "capInsets")
        sprite->setCapInsets(insets);
    else
        NodeLoader::onInsets(node, p, insets);
}

// Each margin is a property of its own, so a layout can name one and leave out the others.
void Scale9SpriteLoader::onFloat(Node* node, const LayoutProperty& p, float value) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && p.name == "insetLeft")
        sprite->setInsetLeft(value);
    else if (sprite && p.name == "insetTop")
        sprite->setInsetTop(value);
    else if (sprite && p.name == "insetRight")
        sprite->setInsetRight(value);
    else if (sprite && p.name == "insetBottom")
        sprite->setInsetBottom(value);
    else
        NodeLoader::onFloat(node, p, value);
}

void Scale9SpriteLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && p.name == "blendFunc")
        sprite->setBlendFunc(blend);
    else
        NodeLoader::onBlendFunc(node, p, blend);
}

// BitmapLabelLoader

BitmapLabelLoader* BitmapLabelLoader::create() { return finishCreate(new BitmapLabelLoader(), true); }

Node* BitmapLabelLoader::createNode(Node*, LayoutContext*) { return BitmapLabel::create(); }

// The label is initialised again in place, so "string" and "fntFile" can come in either order: a
// text set earlier is read back with getString(), and a later one arrives through onText.
void BitmapLabelLoader::onFntFile(Node* node, const LayoutProperty& p, const std::string& fntFile) {
    auto* label = dynamic_cast<BitmapLabel*>(node);
    if (!label || p.name != "fntFile") {
        NodeLoader::onFntFile(node, p, fntFile);
        return;
    }
    // The font can change after the label is made: initialising again keeps the text.
    if (!label->initWithString(label->getString(), fntFile))
        log("LayoutReader: %s: property '%s': no bitmap font \"%s\"", fileOf(p), p.name.c_str(), fntFile.c_str());
}

void BitmapLabelLoader::onText(Node* node, const LayoutProperty& p, const std::string& text) {
    auto* label = dynamic_cast<BitmapLabel*>(node);
    if (label && p.name == "string")
        label->setString(text);
    else
        NodeLoader::onText(node, p, text);
}

void BitmapLabelLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    auto* label = dynamic_cast<BitmapLabel*>(node);
    if (label && p.name == "blendFunc")
        label->setBlendFunc(blend);
    else
        NodeLoader::onBlendFunc(node, p, blend);
}

// MenuLoader

MenuLoader* MenuLoader::create() { return finishCreate(new MenuLoader(), true); }

Node* MenuLoader::createNode(Node*, LayoutContext*) { return Menu::create(); }

// Falls back to LayerLoader, so a menu also takes touchEnabled and keysEnabled. "enabled" sets the
// menu's own switch, which is separate from those two.
void MenuLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    auto* menu = dynamic_cast<Menu*>(node);
    if (menu && p.name == "enabled")
        menu->setEnabled(value);
    else
        LayerLoader::onBool(node, p, value);
}

// MenuItemLoader

MenuItemLoader* MenuItemLoader::create() { return finishCreate(new MenuItemLoader(), true); }

// The item is made without images or a callback; these follow as properties, and any image may
// stay null.
Node* MenuItemLoader::createNode(Node*, LayoutContext*) { return MenuItem::create(); }

void MenuItemLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame* frame) {
    auto* item = dynamic_cast<MenuItem*>(node);
    // The sprite is made before the name is tested, since each of the three states needs a node of
    // its own: the images are children of the item, and a node has one parent. If the name fits
    // none of them, the sprite goes unused and the base reports the property.
    Sprite* image = item ? Sprite::createWithSpriteFrame(frame) : nullptr;
    if (image && p.name == "normalSpriteFrame")
        item->setNormalImage(image);
    else if (image && p.name == "selectedSpriteFrame")
        item->setSelectedImage(image);
    else if (image && p.name == "disabledSpriteFrame")
        item->setDisabledImage(image);
    else
        NodeLoader::onSpriteFrame(node, p, frame);
}

void MenuItemLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    auto* item = dynamic_cast<MenuItem*>(node);
    if (item && p.name == "enabled")
        item->setEnabled(value);
    else
        NodeLoader::onBool(node, p, value);
}

void MenuItemLoader::onCallback(Node* node, const LayoutProperty& p, const std::string& callback) {
    auto* item = dynamic_cast<MenuItem*>(node);
    if (!item || p.name != "callback") {
        NodeLoader::onCallback(node, p, callback);
        return;
    }
    // No context, an owner that is not a LayoutOwner and a name it cannot resolve all lead to the
    // log below, and the item keeps the callback it had.
    auto* owner = dynamic_cast<LayoutOwner*>(p.context ? p.context->getOwner() : nullptr);
    LayoutCallback resolved = owner ? owner->resolveCallback(callback) : LayoutCallback();
    // A selector cannot run without its object, so both are needed. The item does not retain the
    // target, which must therefore live as long as the item can fire.
    if (resolved.target && resolved.selector)
        item->setCallback(resolved.target, resolved.selector);
    else
        log("LayoutReader: %s: no owner callback \"%s\"", fileOf(p), callback.c_str());
}

// NodeLoaderLibrary

NodeLoaderLibrary::NodeLoaderLibrary() : m_loaders(Dictionary::create()) { m_loaders->retain(); }

// Matches the constructor's retain, which keeps the dictionary alive between the two.
NodeLoaderLibrary::~NodeLoaderLibrary() { m_loaders->release(); }

NodeLoaderLibrary* NodeLoaderLibrary::create() { return finishCreate(new NodeLoaderLibrary(), true); }

// create() alone gives an empty library, for a caller that registers its own set of loaders.
NodeLoaderLibrary* NodeLoaderLibrary::createDefault() {
    NodeLoaderLibrary* library = create();
    library->registerDefaultLoaders();
    return library;
}

// The strings are the names by which getLoader finds a loader, so renaming one breaks the layouts
// that use it. A node class needs an entry here to be known by default.
void NodeLoaderLibrary::registerDefaultLoaders() {
    registerLoader("Node", NodeLoader::create());
    registerLoader("Layer", LayerLoader::create());
    registerLoader("ColorLayer", ColorLayerLoader::create());
    registerLoader("Sprite", SpriteLoader::create());
    registerLoader("Scale9Sprite", Scale9SpriteLoader::create());
    // FIXME: register "Label" (a LabelLoader over the TTF label) once the label lands.
    registerLoader("BitmapLabel", BitmapLabelLoader::create());
    registerLoader("Menu", MenuLoader::create());
    registerLoader("MenuItem", MenuItemLoader::create());
}

void NodeLoaderLibrary::registerLoader(const std::string& className, NodeLoader* loader) {
    m_loaders->setObject(loader, className);
}

void NodeLoaderLibrary::unregisterLoader(const std::string& className) { m_loaders->removeObjectForKey(className); }

// Hands out the registered loader itself and not a fresh one, so nodes of the same class share it.
// A loader must not keep state that belongs to one node. Expect null for a name that was never
// registered.
NodeLoader* NodeLoaderLibrary::getLoader(const std::string& className) const {
    return m_loaders->objectForKeyAs<NodeLoader>(className);
}

}  // namespace engine
