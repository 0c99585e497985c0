// Node loaders: property values read by type, the base loaders' handlers, and the library.
#include "engine/layout/NodeLoader.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Colorable.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "layout/LayoutJson.h"

namespace engine {

namespace {

// Applies layout properties to nodes in two steps. NodeLoader::applyProperty() looks up the
// property's type in kPropertyTypes, whose reader checks the JSON value and passes the parsed
// result to the loader's handler for that type. The handler then matches the property's name and
// the node's class through apply() and calls the setter; what a derived loader does not know goes
// to its base, and what no loader takes ends in unexpectedProperty(). Bad properties are logged
// and skipped, so the rest of the layout still loads. NodeLoaderLibrary maps the class names used
// in layouts to the loaders.
const char* fileOf(const LayoutProperty& p) {
    return p.context ? p.context->getFile().c_str() : "";
}

using layoutjson::member;
using layoutjson::readByte;
using layoutjson::readFloat;
using layoutjson::readInt;
using layoutjson::readString;

// False both when the key is missing and when its value is no usable number, so callers treat the
// key as required.
bool readFloatMember(const Json::Value& object, const char* key, float& out) {
    const Json::Value* v = member(object, key);
    return v && readFloat(*v, out);
}

// The optional "type" of a position or size: 0 when absent, else 0..5.
bool readTypeMember(const Json::Value& object, int& out) {
    const Json::Value* v = member(object, "type");
    out = 0;
    if (!v) return true;
    return readInt(*v, out) && out >= 0 && out <= 5;
}

// Exactly two numbers: [1, 2] is read, [1] and [1, 2, 3] are refused. a may already be written
// when b fails, so the outputs count only on true.
bool readFloatPair(const Json::Value& v, float& a, float& b) {
    return v.isArray() && v.size() == 2 && readFloat(v[0u], a) && readFloat(v[1u], b);
}

// Ties a name used in layouts to the engine's blend factor.
struct BlendName {
    const char* name;
    unsigned factor;
};

// These spellings are part of the layout format: renaming one makes files that use it fail with a
// malformed value.
const BlendName kBlendNames[] = {
    {"zero", blend::kZero},         {"one", blend::kOne},
    {"srcColor", blend::kSrcColor}, {"oneMinusSrcColor", blend::kOneMinusSrcColor},
    {"srcAlpha", blend::kSrcAlpha}, {"oneMinusSrcAlpha", blend::kOneMinusSrcAlpha},
    {"dstAlpha", blend::kDstAlpha}, {"oneMinusDstAlpha", blend::kOneMinusDstAlpha},
    {"dstColor", blend::kDstColor}, {"oneMinusDstColor", blend::kOneMinusDstColor},
};

// The match is exact and case-sensitive, and factors given as numbers are refused.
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
    // name must be a non-empty string. sheet may be absent or empty, which selects the whole
    // image, but a sheet that is no string makes the value malformed.
    std::string sheet, name;
    const Json::Value* n = member(v, "name");
    const Json::Value* s = member(v, "sheet");
    malformed = !n || !readString(*n, name) || name.empty() || (s && !readString(*s, sheet));
    // Nothing is logged here, because applyProperty() reports malformed values; the log below is
    // for a well-formed value whose image, sheet or frame cannot be had.
    if (malformed) return nullptr;
    SpriteFrame* frame = nullptr;
    if (sheet.empty()) {
        Texture* texture = TextureCache::getInstance()->addImage(name);
        frame = texture ? SpriteFrame::create(texture) : nullptr;
    } else if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
        // The sheet has to be in the cache before the frame can be looked up by name.
        frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    }
    if (!frame)
        log("LayoutReader: %s: property '%s': no sprite frame \"%s\"%s%s", fileOf(p),
            p.name.c_str(), name.c_str(), sheet.empty() ? "" : " in ", sheet.c_str());
    return frame;
}

// Value parsers for the plain types.
bool parseBool(const Json::Value& v, bool& out) {
    if (!v.isBool()) return false;
    out = v.asBool();
    return true;
}

bool parsePoint(const Json::Value& v, Point& out) { return readFloatPair(v, out.x, out.y); }

// Three whole numbers from 0 to 255, so [255, 128, 0] is read and [256, 0, 0] is refused.
bool parseColor(const Json::Value& v, Color3& out) {
    return v.isArray() && v.size() == 3 && readByte(v[0u], out.r) && readByte(v[1u], out.g) &&
           readByte(v[2u], out.b);
}

// The source factor comes first, then the destination, as in ["srcAlpha", "oneMinusSrcAlpha"].
bool parseBlendFunc(const Json::Value& v, BlendFunc& out) {
    return v.isArray() && v.size() == 2 && readBlendFactor(v[0u], out.src) &&
           readBlendFactor(v[1u], out.dst);
}

// An object with x, y, w and h, all required.
bool parseInsets(const Json::Value& v, Rect& out) {
    return readFloatMember(v, "x", out.origin.x) && readFloatMember(v, "y", out.origin.y) &&
           readFloatMember(v, "w", out.size.width) && readFloatMember(v, "h", out.size.height);
}

// Reads one value for its type and calls the handler; false when the value is malformed.
typedef bool (*PropertyReader)(NodeLoader& loader, Node* node, const LayoutProperty& p,
                               const Json::Value& v);

// A plain type: parsed, then handed to the loader's handler for it.
template <class T, bool (*Parse)(const Json::Value&, T&), auto handler>
bool readPlain(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    // Starts from a default value. When Parse fails halfway, the partly filled value is dropped
    // and the handler is not called.
    T value{};
    if (!Parse(v, value)) return false;
    (loader.*handler)(node, p, value);
    return true;
}

// The type is only passed on here; the handler resolves it, because a derived loader may give the
// value another meaning.
bool readPosition(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Point pos;
    int type = 0;
    if (!readFloatMember(v, "x", pos.x) || !readFloatMember(v, "y", pos.y) ||
        !readTypeMember(v, type))
        return false;
    loader.onPosition(node, p, pos, type);
    return true;
}

// Like readPosition(), but with the keys w and h. The size reaches the handler unconverted,
// together with its type.
bool readSize(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Size size;
    int type = 0;
    if (!readFloatMember(v, "w", size.width) || !readFloatMember(v, "h", size.height) ||
        !readTypeMember(v, type))
        return false;
    loader.onSize(node, p, size, type);
    return true;
}

// Scale is written as a pair like a point but has a handler of its own, which takes the two
// factors separately.
bool readScale(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    Point scale;
    if (!parsePoint(v, scale)) return false;
    loader.onScale(node, p, scale.x, scale.y);
    return true;
}

// An empty file name is malformed, while an image that cannot be loaded is a separate case with
// its own message.
bool readTexture(NodeLoader& loader, Node* node, const LayoutProperty& p, const Json::Value& v) {
    std::string file;
    if (!readString(v, file) || file.empty()) return false;
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("LayoutReader: %s: property '%s': no image \"%s\"", fileOf(p), p.name.c_str(),
            file.c_str());
        // True although nothing was set: the value was well formed, and false would make
        // applyProperty() log a second, misleading message.
        return true;
    }
    loader.onTexture(node, p, texture);
    return true;
}

// A frame that was not found has been logged by resolveFrame(), so the handler is skipped and the
// property counts as dealt with. Handlers therefore get a frame that is not null.
bool readSpriteFrame(NodeLoader& loader, Node* node, const LayoutProperty& p,
                     const Json::Value& v) {
    bool malformed = false;
    SpriteFrame* frame = resolveFrame(v, p, malformed);
    if (malformed) return false;
    if (frame) loader.onSpriteFrame(node, p, frame);
    return true;
}

// One row per type name that a layout property can carry.
struct PropertyType {
    const char* name;
    PropertyReader read;
};

// Adding a type takes a row here and a handler in NodeLoader. Several types share a JSON shape,
// such as text, font, fntFile and callback, which are all strings; the type name alone decides
// which handler gets the value.
const PropertyType kPropertyTypes[] = {
    {"position", readPosition},
    {"size", readSize},
    {"point", readPlain<Point, parsePoint, &NodeLoader::onPoint>},
    {"scale", readScale},
    {"degrees", readPlain<float, readFloat, &NodeLoader::onDegrees>},
    {"float", readPlain<float, readFloat, &NodeLoader::onFloat>},
    {"integer", readPlain<int, readInt, &NodeLoader::onInteger>},
    {"byte", readPlain<uint8_t, readByte, &NodeLoader::onByte>},
    {"bool", readPlain<bool, parseBool, &NodeLoader::onBool>},
    {"text", readPlain<std::string, readString, &NodeLoader::onText>},
    {"font", readPlain<std::string, readString, &NodeLoader::onFont>},
    {"fntFile", readPlain<std::string, readString, &NodeLoader::onFntFile>},
    {"texture", readTexture},
    {"spriteFrame", readSpriteFrame},
    {"color", readPlain<Color3, parseColor, &NodeLoader::onColor>},
    {"blendFunc", readPlain<BlendFunc, parseBlendFunc, &NodeLoader::onBlendFunc>},
    {"insets", readPlain<Rect, parseInsets, &NodeLoader::onInsets>},
    {"callback", readPlain<std::string, readString, &NodeLoader::onCallback>},
};

}  // namespace

// NodeLoader

NodeLoader* NodeLoader::create() { return finishCreate(new NodeLoader(), true); }

// The base loader needs neither argument. Derived loaders replace this to make their own class,
// which their handlers then expect to find by dynamic_cast.
Node* NodeLoader::createNode(Node* /*parent*/, LayoutContext* /*context*/) {
    return Node::create();
}

// A malformed value and an unknown type are logged apart, and neither stops the layout from
// loading.
void NodeLoader::applyProperty(Node* node, const LayoutProperty& property) {
    static const Json::Value kNull;
    // A property without a raw value is read as JSON null, which each reader in the table refuses,
    // so it ends as malformed rather than as a null dereference.
    const Json::Value& value = property.raw ? *property.raw : kNull;
    for (const PropertyType& t : kPropertyTypes) {
        if (property.type != t.name) continue;
        if (!t.read(*this, node, property, value))
            log("LayoutReader: %s: property '%s' has a malformed %s value; ignored",
                fileOf(property), property.name.c_str(), t.name);
        // Type names are unique in the table, so the search ends at the first match, whether or
        // not its value could be read.
        return;
    }
    log("LayoutReader: %s: property '%s' has the unknown type '%s'; ignored", fileOf(property),
        property.name.c_str(), property.type.c_str());
}

// The end of the chain of handlers: the property had a known type and a good value, but no loader
// took its name for this node. It is only logged, and the node stays as it was.
void NodeLoader::unexpectedProperty(Node* /*node*/, const LayoutProperty& property) {
    log("Unexpected property: '%s'!", property.name.c_str());
}

namespace {

// Runs `set` on the node as a T when the property has the name; false when it does not apply.
template <class T, class Set>
bool apply(Node* node, const LayoutProperty& p, const char* name, Set set) {
    // The cast also guards against a loader being given a node of another class: the property is
    // then passed on instead of being set on the wrong type. It also reaches interfaces such as
    // Colorable that a node may or may not have.
    auto* target = dynamic_cast<T*>(node);
    if (!target || p.name != name) return false;
    set(target);
    // True means the name was taken, not that the setter succeeded, so callers must not try
    // further names.
    return true;
}

// Shared by the loaders whose nodes have setBlendFunc(); Node itself is not assumed to have it.
template <class T>
bool applyBlend(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    return apply<T>(node, p, "blendFunc", [&](T* t) { t->setBlendFunc(blend); });
}

}  // namespace

// The conversion uses the container size that the reader put in the property, so the node need not
// have been added to its parent yet.
void NodeLoader::onPosition(Node* node, const LayoutProperty& p, const Point& position, int type) {
    if (!apply<Node>(node, p, "position", [&](Node* n) {
            n->setPosition(LayoutReader::absolutePosition(position, type, p.containerSize));
        }))
        unexpectedProperty(node, p);
}

// This handler takes contentSize only. Loaders with other size properties try their own name first
// and leave contentSize to this one.
void NodeLoader::onSize(Node* node, const LayoutProperty& p, const Size& size, int type) {
    if (!apply<Node>(node, p, "contentSize", [&](Node* n) {
            n->setContentSize(LayoutReader::absoluteSize(size, type, p.containerSize));
        }))
        unexpectedProperty(node, p);
}

// The point is used as given, with no container conversion, unlike a position.
void NodeLoader::onPoint(Node* node, const LayoutProperty& p, const Point& point) {
    if (!apply<Node>(node, p, "anchorPoint", [&](Node* n) { n->setAnchorPoint(point); }))
        unexpectedProperty(node, p);
}

// The two axes are set separately, so a layout can stretch a node: [2, 1] doubles only its width.
void NodeLoader::onScale(Node* node, const LayoutProperty& p, float scaleX, float scaleY) {
    if (!apply<Node>(node, p, "scale", [&](Node* n) {
            n->setScaleX(scaleX);
            n->setScaleY(scaleY);
        }))
        unexpectedProperty(node, p);
}

void NodeLoader::onDegrees(Node* node, const LayoutProperty& p, float degrees) {
    if (!apply<Node>(node, p, "rotation", [&](Node* n) { n->setRotation(degrees); }))
        unexpectedProperty(node, p);
}

// Derived loaders take their own integers first, so zOrder still works for them through this
// fallback.
void NodeLoader::onInteger(Node* node, const LayoutProperty& p, int value) {
    if (!apply<Node>(node, p, "zOrder", [&](Node* n) { n->setZOrder(value); }))
        unexpectedProperty(node, p);
}

// Opacity belongs to Colorable, not to Node, so on a node that is not Colorable it is reported as
// unexpected.
void NodeLoader::onByte(Node* node, const LayoutProperty& p, uint8_t value) {
    if (!apply<Colorable>(node, p, "opacity", [&](Colorable* c) { c->setOpacity(value); }))
        unexpectedProperty(node, p);
}

// Reached last by the derived onBool() handlers, which is how visible works for layers, sprites,
// menus and menu items too.
void NodeLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    if (!apply<Node>(node, p, "visible", [&](Node* n) { n->setVisible(value); }))
        unexpectedProperty(node, p);
}

// As with opacity, a node that is not Colorable gets a log line instead of a colour.
void NodeLoader::onColor(Node* node, const LayoutProperty& p, const Color3& color) {
    if (!apply<Colorable>(node, p, "color", [&](Colorable* c) { c->setColor(color); }))
        unexpectedProperty(node, p);
}

// A plain node has no property of this type or of the types below. These handlers exist so that
// derived loaders have a base to fall back on and a stray property is still reported.
void NodeLoader::onFloat(Node* node, const LayoutProperty& p, float) {
    unexpectedProperty(node, p);
}
void NodeLoader::onText(Node* node, const LayoutProperty& p, const std::string&) {
    unexpectedProperty(node, p);
}
void NodeLoader::onFont(Node* node, const LayoutProperty& p, const std::string&) {
    unexpectedProperty(node, p);
}
void NodeLoader::onFntFile(Node* node, const LayoutProperty& p, const std::string&) {
    unexpectedProperty(node, p);
}
void NodeLoader::onTexture(Node* node, const LayoutProperty& p, Texture*) {
    unexpectedProperty(node, p);
}
void NodeLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame*) {
    unexpectedProperty(node, p);
}
void NodeLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc&) {
    unexpectedProperty(node, p);
}
void NodeLoader::onInsets(Node* node, const LayoutProperty& p, const Rect&) {
    unexpectedProperty(node, p);
}
void NodeLoader::onCallback(Node* node, const LayoutProperty& p, const std::string&) {
    unexpectedProperty(node, p);
}

// LayerLoader

LayerLoader* LayerLoader::create() { return finishCreate(new LayerLoader(), true); }

Node* LayerLoader::createNode(Node*, LayoutContext*) { return Layer::create(); }

// The second name is tried only when the first did not apply, and the base handler only when
// neither did.
void LayerLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    if (!apply<Layer>(node, p, "touchEnabled", [&](Layer* l) { l->setTouchEnabled(value); }) &&
        !apply<Layer>(node, p, "keysEnabled", [&](Layer* l) { l->setKeysEnabled(value); }))
        NodeLoader::onBool(node, p, value);
}

// Only touchPriority is handled here; zOrder goes on to the base.
void LayerLoader::onInteger(Node* node, const LayoutProperty& p, int value) {
    if (!apply<Layer>(node, p, "touchPriority", [&](Layer* l) { l->setTouchPriority(value); }))
        NodeLoader::onInteger(node, p, value);
}

// ColorLayerLoader

ColorLayerLoader* ColorLayerLoader::create() { return finishCreate(new ColorLayerLoader(), true); }

Node* ColorLayerLoader::createNode(Node*, LayoutContext*) { return ColorLayer::create(); }

// Falls back to the layer loader, its direct base, so a name other than blendFunc ends in the
// usual report.
void ColorLayerLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    if (!applyBlend<ColorLayer>(node, p, blend)) LayerLoader::onBlendFunc(node, p, blend);
}

// SpriteLoader

SpriteLoader* SpriteLoader::create() { return finishCreate(new SpriteLoader(), true); }

Node* SpriteLoader::createNode(Node*, LayoutContext*) { return Sprite::create(); }

// The property must be called displayFrame on a sprite, while Scale9SpriteLoader uses spriteFrame
// for the same type.
void SpriteLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame* frame) {
    if (!apply<Sprite>(node, p, "displayFrame", [&](Sprite* s) { s->setDisplayFrame(frame); }))
        NodeLoader::onSpriteFrame(node, p, frame);
}

// The texture reader has already dropped images that failed to load, so the texture can be used
// here without a null check.
void SpriteLoader::onTexture(Node* node, const LayoutProperty& p, Texture* texture) {
    if (!apply<Sprite>(node, p, "texture", [&](Sprite* s) {
            s->setTexture(texture);
            // Setting the texture is followed by a rectangle from the origin over its full content
            // size, so the sprite shows the whole image and not an area left from an earlier one.
            s->setTextureRect(Rect(Point(), texture->getContentSize()));
        }))
        NodeLoader::onTexture(node, p, texture);
}

// Each flip is its own property, so a layout can set one axis without touching the other.
void SpriteLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    if (!apply<Sprite>(node, p, "flipX", [&](Sprite* s) { s->setFlipX(value); }) &&
        !apply<Sprite>(node, p, "flipY", [&](Sprite* s) { s->setFlipY(value); }))
        NodeLoader::onBool(node, p, value);
}

void SpriteLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    if (!applyBlend<Sprite>(node, p, blend)) NodeLoader::onBlendFunc(node, p, blend);
}

// Scale9SpriteLoader

Scale9SpriteLoader* Scale9SpriteLoader::create() {
    return finishCreate(new Scale9SpriteLoader(), true);
}

Node* Scale9SpriteLoader::createNode(Node*, LayoutContext*) { return Scale9Sprite::create(); }

// Only spriteFrame is taken; displayFrame, the plain sprite's name, ends as unexpected here.
void Scale9SpriteLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame* frame) {
    if (!apply<Scale9Sprite>(node, p, "spriteFrame",
                             [&](Scale9Sprite* s) { s->setSpriteFrame(frame); }))
        NodeLoader::onSpriteFrame(node, p, frame);
}

// preferredSize accepts the same size types as contentSize. For example, a width-percent size of
// (50, 40) in a container 320 wide asks for 160 x 40.
void Scale9SpriteLoader::onSize(Node* node, const LayoutProperty& p, const Size& size, int type) {
    if (!apply<Scale9Sprite>(node, p, "preferredSize", [&](Scale9Sprite* s) {
            s->setPreferredSize(LayoutReader::absoluteSize(size, type, p.containerSize));
        }))
        NodeLoader::onSize(node, p, size, type);
}

// Sets the four inset values in one call as a rectangle; onFloat() below sets them one edge at a
// time.
void Scale9SpriteLoader::onInsets(Node* node, const LayoutProperty& p, const Rect& insets) {
    if (!apply<Scale9Sprite>(node, p, "capInsets",
                             [&](Scale9Sprite* s) { s->setCapInsets(insets); }))
        NodeLoader::onInsets(node, p, insets);
}

// Matches the name against a table of setters, so a further float property of this kind needs only
// another row.
void Scale9SpriteLoader::onFloat(Node* node, const LayoutProperty& p, float value) {
    typedef void (Scale9Sprite::*InsetSetter)(float);
    static const struct {
        const char* name;
        InsetSetter set;
    } kInsets[] = {{"insetLeft", &Scale9Sprite::setInsetLeft},
                   {"insetTop", &Scale9Sprite::setInsetTop},
                   {"insetRight", &Scale9Sprite::setInsetRight},
                   {"insetBottom", &Scale9Sprite::setInsetBottom}};
    // Returns at the first match; the base handler is reached only when none of the four names
    // applied.
    for (const auto& inset : kInsets)
        if (apply<Scale9Sprite>(node, p, inset.name,
                                [&](Scale9Sprite* s) { (s->*inset.set)(value); }))
            return;
    NodeLoader::onFloat(node, p, value);
}

void Scale9SpriteLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    if (!applyBlend<Scale9Sprite>(node, p, blend)) NodeLoader::onBlendFunc(node, p, blend);
}

// LabelLoader

LabelLoader* LabelLoader::create() { return finishCreate(new LabelLoader(), true); }

Node* LabelLoader::createNode(Node*, LayoutContext*) { return Label::create(); }

// Names a label does not take go to the sprite loader, the base of this one. The label's other
// handlers do the same, which keeps the sprite properties open to labels.
void LabelLoader::onText(Node* node, const LayoutProperty& p, const std::string& text) {
    if (!apply<Label>(node, p, "string", [&](Label* l) { l->setString(text); }))
        SpriteLoader::onText(node, p, text);
}

// Passes the name on unchecked, so an empty string gets as far as setFontName().
void LabelLoader::onFont(Node* node, const LayoutProperty& p, const std::string& fontName) {
    if (!apply<Label>(node, p, "fontName", [&](Label* l) { l->setFontName(fontName); }))
        SpriteLoader::onFont(node, p, fontName);
}

// A size of zero or below is not filtered here and reaches the label as written.
void LabelLoader::onFloat(Node* node, const LayoutProperty& p, float value) {
    if (!apply<Label>(node, p, "fontSize", [&](Label* l) { l->setFontSize(value); }))
        SpriteLoader::onFloat(node, p, value);
}

// dimensions is resolved against the parent's container like any other size; contentSize still
// falls through to the base.
void LabelLoader::onSize(Node* node, const LayoutProperty& p, const Size& size, int type) {
    if (!apply<Label>(node, p, "dimensions", [&](Label* l) {
            l->setDimensions(LayoutReader::absoluteSize(size, type, p.containerSize));
        }))
        SpriteLoader::onSize(node, p, size, type);
}

void LabelLoader::onInteger(Node* node, const LayoutProperty& p, int value) {
    // Alignments: 0, 1, 2 (left, centre, right; top, centre, bottom).
    bool alignment = p.name == "horizontalAlignment" || p.name == "verticalAlignment";
    // The check must come before the casts below, which would turn any integer into an enum value.
    // A 3 is logged and dropped here, and the label keeps its alignment. Other integers such as
    // zOrder are not limited by it.
    if (alignment && (value < 0 || value > 2)) {
        log("LayoutReader: %s: property '%s' has no alignment %d; ignored", fileOf(p),
            p.name.c_str(), value);
        return;
    }
    // One of the two names at most can match, so the second is tried only when the first did not
    // apply.
    if (!apply<Label>(
            node, p, "horizontalAlignment",
            [&](Label* l) { l->setHorizontalAlignment(static_cast<TextAlignment>(value)); }) &&
        !apply<Label>(node, p, "verticalAlignment", [&](Label* l) {
            l->setVerticalAlignment(static_cast<VerticalTextAlignment>(value));
        }))
        SpriteLoader::onInteger(node, p, value);
}

// BitmapLabelLoader

BitmapLabelLoader* BitmapLabelLoader::create() {
    return finishCreate(new BitmapLabelLoader(), true);
}

Node* BitmapLabelLoader::createNode(Node*, LayoutContext*) { return BitmapLabel::create(); }

void BitmapLabelLoader::onFntFile(Node* node, const LayoutProperty& p, const std::string& fntFile) {
    // The font can change after the label is made: initialising again keeps the text.
    if (!apply<BitmapLabel>(node, p, "fntFile", [&](BitmapLabel* l) {
            // A failed load is logged but the property still counts as applied, so it is not
            // reported again as unexpected.
            if (!l->initWithString(l->getString(), fntFile))
                log("LayoutReader: %s: property '%s': no bitmap font \"%s\"", fileOf(p),
                    p.name.c_str(), fntFile.c_str());
        }))
        NodeLoader::onFntFile(node, p, fntFile);
}

// Independent of the font: text set here is what onFntFile() reads back if a later property
// changes the font.
void BitmapLabelLoader::onText(Node* node, const LayoutProperty& p, const std::string& text) {
    if (!apply<BitmapLabel>(node, p, "string", [&](BitmapLabel* l) { l->setString(text); }))
        NodeLoader::onText(node, p, text);
}

void BitmapLabelLoader::onBlendFunc(Node* node, const LayoutProperty& p, const BlendFunc& blend) {
    if (!applyBlend<BitmapLabel>(node, p, blend)) NodeLoader::onBlendFunc(node, p, blend);
}

// MenuLoader

MenuLoader* MenuLoader::create() { return finishCreate(new MenuLoader(), true); }

Node* MenuLoader::createNode(Node*, LayoutContext*) { return Menu::create(); }

// Falls back to the layer loader and not straight to NodeLoader, so touchEnabled and keysEnabled
// stay available on menus.
void MenuLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    if (!apply<Menu>(node, p, "enabled", [&](Menu* m) { m->setEnabled(value); }))
        LayerLoader::onBool(node, p, value);
}

// MenuItemLoader

MenuItemLoader* MenuItemLoader::create() { return finishCreate(new MenuItemLoader(), true); }

Node* MenuItemLoader::createNode(Node*, LayoutContext*) { return MenuItem::create(); }

// The three images of an item share one handler and differ only in the setter picked from the
// table by name.
void MenuItemLoader::onSpriteFrame(Node* node, const LayoutProperty& p, SpriteFrame* frame) {
    typedef void (MenuItem::*ImageSetter)(Node*);
    static const struct {
        const char* name;
        ImageSetter set;
    } kImages[] = {{"normalSpriteFrame", &MenuItem::setNormalImage},
                   {"selectedSpriteFrame", &MenuItem::setSelectedImage},
                   {"disabledSpriteFrame", &MenuItem::setDisabledImage}};
    // A new sprite is made for each match, so the same frame can serve several states without a
    // node being shared between them.
    for (const auto& image : kImages)
        if (apply<MenuItem>(node, p, image.name, [&](MenuItem* m) {
                (m->*image.set)(Sprite::createWithSpriteFrame(frame));
            }))
            return;
    NodeLoader::onSpriteFrame(node, p, frame);
}

// The same name as on a menu, but it applies to the single item. Other names go straight to
// NodeLoader, since items have none of the layer properties.
void MenuItemLoader::onBool(Node* node, const LayoutProperty& p, bool value) {
    if (!apply<MenuItem>(node, p, "enabled", [&](MenuItem* m) { m->setEnabled(value); }))
        NodeLoader::onBool(node, p, value);
}

// Turns the callback's name into a target and selector by asking the layout's owner, so the item
// is wired while the tree is still being built.
void MenuItemLoader::onCallback(Node* node, const LayoutProperty& p, const std::string& callback) {
    if (!apply<MenuItem>(node, p, "callback", [&](MenuItem* m) {
            // A context without an owner, or an owner that is no LayoutOwner, gives null here and
            // leads to the log below.
            auto* owner = dynamic_cast<LayoutOwner*>(p.context ? p.context->getOwner() : nullptr);
            LayoutCallback resolved = owner ? owner->resolveCallback(callback) : LayoutCallback();
            // Both halves are needed. When either is missing the item keeps the callback it had,
            // and the layout goes on loading.
            if (resolved.target && resolved.selector)
                m->setCallback(resolved.target, resolved.selector);
            else
                log("LayoutReader: %s: no owner callback \"%s\"", fileOf(p), callback.c_str());
        }))
        NodeLoader::onCallback(node, p, callback);
}

// NodeLoaderLibrary

NodeLoaderLibrary::NodeLoaderLibrary() : m_loaders(Dictionary::create()) { m_loaders->retain(); }

// Gives back the reference taken in the constructor.
NodeLoaderLibrary::~NodeLoaderLibrary() { m_loaders->release(); }

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    return finishCreate(new NodeLoaderLibrary(), true);
}

// Gives a new library on each call, so loaders registered in one do not show up in another.
NodeLoaderLibrary* NodeLoaderLibrary::createDefault() {
    NodeLoaderLibrary* library = create();
    library->registerDefaultLoaders();
    return library;
}

// The names are the values a layout's class key may have, matched as written. LayoutReader refuses
// a whole file for one class that is not registered, so removing a name here breaks the files that
// use it.
void NodeLoaderLibrary::registerDefaultLoaders() {
    registerLoader("Node", NodeLoader::create());
    registerLoader("Layer", LayerLoader::create());
    registerLoader("ColorLayer", ColorLayerLoader::create());
    registerLoader("Sprite", SpriteLoader::create());
    registerLoader("Scale9Sprite", Scale9SpriteLoader::create());
    registerLoader("Label", LabelLoader::create());
    registerLoader("BitmapLabel", BitmapLabelLoader::create());
    registerLoader("Menu", MenuLoader::create());
    registerLoader("MenuItem", MenuItemLoader::create());
}

// Custom node classes are added this way, and it must happen before the layout that names them is
// read.
void NodeLoaderLibrary::registerLoader(const std::string& className, NodeLoader* loader) {
    m_loaders->setObject(loader, className);
}

// Layouts that name the class are refused from then on, since the reader looks the class up on
// each read.
void NodeLoaderLibrary::unregisterLoader(const std::string& className) {
    m_loaders->removeObjectForKey(className);
}

// The reader takes null to mean an unknown class. One loader object serves all nodes of its class,
// so loaders should keep no state that belongs to a single node.
NodeLoader* NodeLoaderLibrary::getLoader(const std::string& className) const {
    return m_loaders->objectForKeyAs<NodeLoader>(className);
}

}  // namespace engine
