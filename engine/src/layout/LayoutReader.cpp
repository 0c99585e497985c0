// The layout reader: file checks, the tree walk, the position and size rules and the context.
#include "engine/layout/LayoutReader.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/layout/NodeLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "layout/LayoutJson.h"

namespace engine {

namespace {

// Builds a node tree from a JSON layout file in three passes: parse() checks the version and that
// a root is present, validate() walks the whole tree without making a node, and build() then makes
// the nodes. read() runs them in that order, and build() relies on the checks before it. The
// passes share m_context, which carries the file name, the owner, the root's container size and
// the raw values of animated properties. Making nodes and applying properties is left to the
// library's loaders, which come back to absolutePosition() and absoluteSize() to resolve typed
// values.
constexpr int kLayoutVersion = 1;
// Node levels in a tree: deeper files are refused before the tree walk sees them.
constexpr int kMaxNodeDepth = 64;

// On failure the reason is left in error for the caller to log. The version goes through
// readInt(), so 1 and 1.0 pass while "1" and 2 are refused.
bool parse(const std::string& bytes, Json::Value& root, std::string& error) {
    if (!parseJson(bytes, root, &error)) return false;
    int version = 0;
    const Json::Value* v = layoutjson::member(root, "layout");
    if (!v || !layoutjson::readInt(*v, version) || version != kLayoutVersion) {
        error = "no layout version 1";
        return false;
    }
    if (!layoutjson::member(root, "root")) {
        error = "no root";
        return false;
    }
    return true;
}

// Only a JSON true counts: a missing key, a 1 or options that are no object all mean not animated.
bool animatedOption(const Json::Value& options) {
    const Json::Value* v = layoutjson::member(options, "animated");
    return v && v->isBool() && v->asBool();
}

}  // namespace

// LayoutContext

LayoutContext* LayoutContext::create(const std::string& file, Object* owner,
                                     const Size& rootContainerSize) {
    auto* context = new LayoutContext();
    context->m_file = file;
    context->m_owner = owner;
    context->m_rootContainerSize = rootContainerSize;
    return finishCreate(context, true);
}

// The root has no parent to measure, so it is laid out against the size given to create().
Size LayoutContext::containerSizeFor(const Node* parent) const {
    return parent ? parent->getContentSize() : m_rootContainerSize;
}

// Keeps a copy of the JSON value, so it outlives the document that read() drops on return. A
// second value for the same node and name replaces the first.
void LayoutContext::setBaseValue(Node* node, const std::string& name, const Json::Value& value) {
    BaseValue& b = m_baseValues[{node, name}];
    b.node = node;
    b.value = value;
}

// Null when no value was stored for the pair; otherwise the pointer leads into the map's own
// entry, so it must not outlive the context.
const Json::Value* LayoutContext::getBaseValue(const Node* node, const std::string& name) const {
    auto it = m_baseValues.find({node, name});
    return it == m_baseValues.end() ? nullptr : &it->second.value;
}

// LayoutReader

LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) {
    auto* reader = new LayoutReader();
    // A null library means a fresh one with the default loaders. Either way the reader retains it
    // here, and the destructor gives that reference back.
    reader->m_library = library ? library : NodeLoaderLibrary::createDefault();
    reader->m_library->retain();
    return finishCreate(reader, true);
}

LayoutReader::~LayoutReader() {
    if (m_library) m_library->release();
}

Node* LayoutReader::read(const std::string& file, Object* owner) {
    return read(file, owner, Director::getInstance()->getWinSize());
}

// Each call puts a new context in m_context, even when the file then fails to load. Failures are
// logged and give null.
Node* LayoutReader::read(const std::string& file, Object* owner, const Size& containerSize) {
    m_context = LayoutContext::create(file, owner, containerSize);
    // FileUtils logs a file it cannot read.
    std::string bytes;
    if (!FileUtils::getInstance()->getFileData(file, bytes)) return nullptr;
    Json::Value document;
    std::string error;
    if (!parse(bytes, document, error)) {
        log("LayoutReader: \"%s\" is no readable layout: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    // This refers into document, so the document has to live until build() has returned.
    const Json::Value& root = document["root"];
    error = validate(root, 0);
    if (!error.empty()) {
        log("LayoutReader: \"%s\": %s", file.c_str(), error.c_str());
        return nullptr;
    }
    Node* node = build(root, nullptr);
    if (!node) log("LayoutReader: \"%s\": a loader made no node", file.c_str());
    return node;
}

// Checks the shape of the whole tree before anything is made, so a bad file builds nothing.
std::string LayoutReader::validate(const Json::Value& entry, int depth) const {
    // The root is depth 0, so a node at depth 64 still passes and one at 65 is refused. The check
    // comes first to bound the recursion here and in build().
    if (depth > kMaxNodeDepth) return "nodes nested too deeply";
    if (!entry.isObject()) return "a node entry is no object";
    std::string className;
    const Json::Value* v = layoutjson::member(entry, "class");
    if (!v || !layoutjson::readString(*v, className)) return "a node entry has no class";
    // Refusing unknown classes here lets build() expect a loader for each entry.
    if (!m_library->getLoader(className)) return "unknown class \"" + className + "\"";
    int tag = 0;
    // An absent key is fine, but a key that holds JSON null counts as present and is refused, here
    // and for the keys below.
    if ((v = layoutjson::member(entry, "tag")) && !layoutjson::readInt(*v, tag))
        return "class \"" + className + "\" has a malformed tag";
    if ((v = layoutjson::member(entry, "member")) && !v->isString())
        return "class \"" + className + "\" has a malformed member";
    // Only the array itself is checked; build() looks at its entries one by one and skips the bad
    // ones.
    if ((v = layoutjson::member(entry, "props")) && !v->isArray())
        return "class \"" + className + "\" has malformed props";
    if ((v = layoutjson::member(entry, "children"))) {
        if (!v->isArray()) return "class \"" + className + "\" has malformed children";
        for (const Json::Value& child : *v) {
            std::string error = validate(child, depth + 1);
            if (!error.empty()) return error;
        }
    }
    return std::string();
}

// Works depth first: a node gets its tag and properties, is bound to the owner, receives its
// finished children and is told last that it is loaded. Null from a child makes the whole build
// fail.
Node* LayoutReader::build(const Json::Value& entry, Node* parent) {
    std::string className = entry["class"].asString();
    // Held for the whole call, since the loader is used again after the children are built and the
    // owner has been called.
    RefPtr<NodeLoader> loader(m_library->getLoader(className));
    if (!loader) return nullptr;
    Node* node = loader->createNode(parent, m_context);
    if (!node) return nullptr;
    int tag = Node::kInvalidTag;
    if (const Json::Value* v = layoutjson::member(entry, "tag")) layoutjson::readInt(*v, tag);
    node->setTag(tag);

    // A label renders once after its properties, not once for each of them.
    auto* label = dynamic_cast<Label*>(node);
    if (label) label->holdRendering();
    if (const Json::Value* props = layoutjson::member(entry, "props")) {
        for (const Json::Value& prop : *props) {
            if (!prop.isArray() || prop.size() < 3 || !prop[0u].isString() ||
                !prop[1u].isString()) {
                log("LayoutReader: \"%s\": class \"%s\" has a malformed property entry; ignored",
                    m_context->getFile().c_str(), className.c_str());
                continue;
            }
            LayoutProperty property;
            property.name = prop[0u].asString();
            property.type = prop[1u].asString();
            property.parent = parent;
            // The parent's own properties are applied before its children are built, so a
            // percentage here is taken of the size the parent's layout gave it.
            property.containerSize = m_context->containerSizeFor(parent);
            property.animated = prop.size() > 3 && animatedOption(prop[3u]);
            // Points into the document and is good only while read() runs; what must last goes
            // through setBaseValue() below.
            property.raw = &prop[2u];
            property.context = m_context;
            // The value is stored as written in the file, before any conversion to the container.
            if (property.animated) m_context->setBaseValue(node, property.name, prop[2u]);
            loader->applyProperty(node, property);
        }
    }
    if (label) label->releaseRendering();

    if (const Json::Value* v = layoutjson::member(entry, "member")) {
        if (auto* owner = dynamic_cast<LayoutOwner*>(m_context->getOwner()))
            owner->bindMember(v->asString(), node);
    }

    if (const Json::Value* children = layoutjson::member(entry, "children")) {
        for (const Json::Value& childEntry : *children) {
            Node* child = build(childEntry, node);
            if (!child) return nullptr;
            // The child joins its parent only after its own subtree is complete and its
            // onNodeLoaded() has run, so that listener cannot count on having a parent.
            node->addChild(child);
        }
    }

    if (auto* listener = dynamic_cast<NodeLoadedListener*>(node))
        listener->onNodeLoaded(node, loader);
    return node;
}

// Turns a position measured from the corner named by type into one measured from the bottom left.
// In a 320 x 480 container, (10, 20) from the top left becomes (10, 460), and (50, 25) percent
// becomes (160, 120). Types without a case pass through unchanged.
Point LayoutReader::absolutePosition(const Point& p, int type, const Size& c) {
    switch (type) {
    case kLayoutPositionTopLeft: return Point(p.x, c.height - p.y);
    case kLayoutPositionTopRight: return Point(c.width - p.x, c.height - p.y);
    case kLayoutPositionBottomRight: return Point(c.width - p.x, p.y);
    case kLayoutPositionPercent: return Point(c.width * p.x / 100.0f, c.height * p.y / 100.0f);
    case kLayoutPositionScaled: return p * resolutionScale();
    default: return p;
    }
}

// With a 320 x 480 container, container-minus (20, 40) gives 300 x 440, and width-percent (50, 30)
// gives 160 x 30, because only the width is a percentage there. Types without a case keep the size
// as given.
Size LayoutReader::absoluteSize(const Size& s, int type, const Size& c) {
    switch (type) {
    case kLayoutSizeContainerMinus: return Size(c.width - s.width, c.height - s.height);
    case kLayoutSizePercent: return Size(c.width * s.width / 100.0f, c.height * s.height / 100.0f);
    case kLayoutSizeWidthPercent: return Size(c.width * s.width / 100.0f, s.height);
    case kLayoutSizeHeightPercent: return Size(s.width, c.height * s.height / 100.0f);
    case kLayoutSizeScaled: return s * resolutionScale();
    default: return s;
    }
}

}  // namespace engine
