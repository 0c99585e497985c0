// The layout-file reader: builds node trees from layout files (JSON of ours, under the names the
// game asks for) through the loaders of a NodeLoaderLibrary.
#pragma once

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Selector.h"

namespace engine {

class Node;
class NodeLoader;
class NodeLoaderLibrary;

// Position types of a layout file: where (x, y) is measured from in the container.
enum LayoutPositionType : int {
    kLayoutPositionBottomLeft = 0,
    kLayoutPositionTopLeft = 1,      // (x, H - y)
    kLayoutPositionTopRight = 2,     // (W - x, H - y)
    kLayoutPositionBottomRight = 3,  // (W - x, y)
    kLayoutPositionPercent = 4,      // percent of the container
    kLayoutPositionScaled = 5,       // multiplied by the resolution scale
};

// Size types of a layout file.
enum LayoutSizeType : int {
    kLayoutSizeAbsolute = 0,
    kLayoutSizeContainerMinus = 1,  // (W - w, H - h)
    kLayoutSizePercent = 2,         // percent of both sides
    kLayoutSizeWidthPercent = 3,    // percent of the width, absolute height
    kLayoutSizeHeightPercent = 4,   // absolute width, percent of the height
    kLayoutSizeScaled = 5,          // multiplied by the resolution scale
};

// A callback a layout file names, as its owner resolves it.
struct LayoutCallback {
    Object* target = nullptr;
    ObjectSelector selector = nullptr;
};

// Optional hooks of the object a layout is read for; the owner need not implement them.
class LayoutOwner {
public:
    // A node whose entry carries "member".
    virtual void bindMember(const std::string& /*name*/, Node* /*node*/) {}
    // A callback property; an empty answer leaves the node without one.
    virtual LayoutCallback resolveCallback(const std::string& /*name*/) { return LayoutCallback(); }

protected:
    virtual ~LayoutOwner() = default;
};

// A node that wants to know when its children are built.
class NodeLoadedListener {
public:
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;

protected:
    virtual ~NodeLoadedListener() = default;
};

// What one read knows: the file, the owner, the root's container size and the base values of
// animated properties. It holds the nodes it has base values for.
class LayoutContext : public Object {
public:
    static LayoutContext* create(const std::string& file, Object* owner,
                                 const Size& rootContainerSize);

    const std::string& getFile() const { return m_file; }
    // Not retained.
    Object* getOwner() const { return m_owner; }
    const Size& getRootContainerSize() const { return m_rootContainerSize; }
    // The parent's content size, or the root's container size for the root (no parent).
    Size containerSizeFor(const Node* parent) const;

    // A property marked {"animated": true} is kept here as the file gives it.
    void setBaseValue(Node* node, const std::string& name, const Json::Value& value);
    // Null when the node has no base value of that name.
    const Json::Value* getBaseValue(const Node* node, const std::string& name) const;

private:
    struct BaseValue {
        RefPtr<Node> node;  // held, so that its address stays its key
        Json::Value value;
    };

    LayoutContext() = default;

    std::string m_file;
    Object* m_owner = nullptr;
    Size m_rootContainerSize;
    // By node and property name: a file may hold very many.
    std::map<std::pair<const Node*, std::string>, BaseValue> m_baseValues;
};

// Reads layout files. Each node entry has "class" (a loader's name), "tag" (default -1), "props"
// ([name, type, value, options] applied in file order after the node is made, before its
// children), "children" and an optional "member". An unreadable file or an unknown class gives no
// tree and one log line; a property that is unknown or malformed is logged and ignored.
class LayoutReader : public Object {
public:
    // Without a library the base loaders serve.
    static LayoutReader* create(NodeLoaderLibrary* library = nullptr);
    ~LayoutReader() override;

    // A new tree for each call, or null. The container defaults to the window.
    Node* read(const std::string& file, Object* owner = nullptr);
    Node* read(const std::string& file, Object* owner, const Size& containerSize);

    NodeLoaderLibrary* getLibrary() const { return m_library; }
    // The context of the last read (null before the first).
    LayoutContext* getContext() const { return m_context; }

    // The position and size rules, for any loader that wants to apply them (even twice).
    // Unknown types leave the value as it is.
    static Point absolutePosition(const Point& position, int type, const Size& containerSize);
    static Size absoluteSize(const Size& size, int type, const Size& containerSize);
    // Type 5's factor.
    static float resolutionScale() { return 1.0f; }

private:
    LayoutReader() = default;
    std::string validate(const Json::Value& entry, int depth) const;
    Node* build(const Json::Value& entry, Node* parent);

    NodeLoaderLibrary* m_library = nullptr;  // retained
    RefPtr<LayoutContext> m_context;
};

}  // namespace engine
