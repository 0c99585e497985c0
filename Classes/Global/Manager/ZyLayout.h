// Layout on the 640-point design area: design and real UI sizes, anchored screen points, and the
// stack of swallowing layers that touch priorities are derived from.
#pragma once

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Geometry.h"

namespace engine {
class Array;
class Layer;
class Node;
class NodeLoaderLibrary;
}  // namespace engine
class ZyLayer;

// One of nine anchors of the window: value % 3 is the column (left, centre, right), value / 3 the
// row (bottom, middle, top). Functions take any int; values outside 0..8 fall back as documented.
enum ZyAlignment : int {
    kZyAlignmentBottomLeft = 0,
    kZyAlignmentBottom = 1,
    kZyAlignmentBottomRight = 2,
    kZyAlignmentLeft = 3,
    kZyAlignmentCenter = 4,
    kZyAlignmentRight = 5,
    kZyAlignmentTopLeft = 6,
    kZyAlignmentTop = 7,
    kZyAlignmentTopRight = 8,
};

// The touch-priority scheme (a lower number is asked first). A swallowing screen registers one
// step below the top of the stack; widgets register just below the nearest single-touch layer
// that holds them (getParentSwallowEventLayerPriority minus their offset).
const int kZyLayerPriorityStep = 10;    // swallowing screens: top of the stack - 10
const int kZyButtonPriorityOffset = 5;  // buttons, unless their owner sets another
const int kZyGameMenuButtonPriorityOffset = 100;
const int kZyScrollBarPriorityOffset = 4;
const int kZyTableViewPriorityOffset = 9;  // without swallowing
const int kZyModalDialogPriority = -50;    // or the screen's most urgent priority - 2
const int kZyModalDialogBelowTopOffset = 2;
const int kZyInputBoxPriorityOffset = 1;  // the dialog's text box: one step above it
const int kZyHeadBarTipsPriority = -120;
const int kZyTutorialCoverPriority = -200;

class ZyLayout : public ZySingleton<ZyLayout> {
public:
    // The loader library every layout file is read with: made on first use with the engine's
    // base loaders and the game's own, then kept.
    engine::NodeLoaderLibrary* getLoaderLibrary();

    // The stack of swallowing screens: a swallowing ZyLayer pushes itself on entering and pops
    // on leaving.
    void pushLayer(ZyLayer* layer);
    // Drops the top, whichever layer it is; nothing on an empty stack.
    void popLayer();
    // Null on an empty stack.
    ZyLayer* topLayer() const;
    unsigned layerCount() const;
    // The top layer's priority - 10, or -10 on an empty stack.
    int getNextTopLayerEventPriority() const;
    // The priority of the nearest ancestor (the node itself excluded) that is a touch-enabled
    // layer in one-by-one mode; 0 without one or for no node.
    int getParentSwallowEventLayerPriority(const engine::Node* node) const;

    void setDesignSize(const engine::Size& size) { m_designSize = size; }
    const engine::Size& getDesignSize() const { return m_designSize; }
    // The device frame clamped to the supported aspect ratios, in pixels.
    void setRealUISize(const engine::Size& size) { m_realUISize = size; }
    const engine::Size& getRealUISize() const { return m_realUISize; }
    // A design length in real pixels: length x real width / design width (the length itself
    // while no design width is set).
    float convertDesignToReal(float length) const;
    // The design area's offset inside the frame, in whole points (truncated, halved by integer
    // division), from the engine view's frame size and scale.
    engine::Point getGameViewOriginal() const;

private:
    friend class engine::Singleton<ZyLayout>;
    ZyLayout();
    ~ZyLayout();

    engine::Size m_designSize;
    engine::Size m_realUISize;
    engine::NodeLoaderLibrary* m_loaderLibrary = nullptr;
    engine::Array* m_layers;
};

// Window width (height) in points over the design width (height); 1 while no design size is set.
float ZyGetScaleX();
float ZyGetScaleY();
// The window point of a design offset from an anchor: right and top anchors take offsets that
// are normally negative. A negative column remainder gives the centre column; rows -2..2 are the
// bottom, 6..8 the top and any other value the middle.
engine::Point ZyGetScreenPoint(float x, float y, int alignment);
