// The base of every screen, pop-up and overlay: the navigation link, the back, home and pop
// hooks, the network overlays, the information block and the swallowing rule.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class ColorLayer;
}
class ZyBattleMenuLayer;
class ZyLabel;
class ZyNavigationController;
class ZySprite;

// Fixed children of a screen.
const int kZyLoadingLayerTag = 275;
const int kZyLoadingLayerZOrder = 1119;
const int kZyDownloadLayerTag = 288;
const int kZyDownloadLayerZOrder = 1000;
const int kZyInformationBlockTag = 276;
const int kZyInformationBlockZOrder = 20;

class ZyLayer : public engine::Layer {
public:
    static ZyLayer* create();

    // Not retained; none outside a controller.
    virtual void setNavigationController(ZyNavigationController* controller);
    virtual ZyNavigationController* getNavigationController() const;
    // Run when the controller slides this screen out in an animated pop.
    virtual void bePopedNotify() {}
    // Run when a pop is asked for while this is the controller's only screen.
    virtual void popOperationInRootLayerNotify() {}
    // Non-zero when the screen handled home (back) itself.
    virtual int handleHomeMenuEvent() { return 0; }
    virtual int handlePopMenuEvent() { return 0; }
    // The network-wait overlay (tag 275, z 1119).
    virtual void showNetWorkLoading();
    virtual void hideNetWorkLoading();
    virtual bool haveLoadingLayer() const;
    // The download overlay (tag 288, z 1000).
    virtual void showNetWorkDownload();
    virtual void hideNetWorkDownload();
    // A dialog at tag 276, z 20; nothing without one.
    virtual void addInformationBlock(ZyBattleMenuLayer* dialog);
    virtual void removeInformationBlock();
    virtual bool haveInformationBlock() const;
    // On: the layer takes touches one by one and swallows what it claims; set it before the
    // layer enters and leave it until it has left, so that each push on the stack has its pop.
    virtual void setSwallowEvent(bool swallow);
    virtual bool isSwallowEvent() const { return m_swallow; }
    // A swallowing layer that enters at this fixed priority instead of 10 below the top of the
    // stack (the stack still holds it, so layers above it go on from its priority).
    void setSwallowPriority(int priority) {
        m_fixedPriority = true;
        m_swallowPriority = priority;
    }

    // The title of the controller's bottom bar; nothing outside a controller.
    void setNavigationTitle(const std::string& title);
    // The child with the tag when it is of that class, else none.
    ZyLabel* getChildLabel(int tag) const;
    ZySprite* getChildSprite(int tag) const;
    engine::ColorLayer* getChildLayerColor(int tag) const;

    // While swallowing: takes the priority 10 below the top of the stack and pushes itself
    // before the engine's enter registers the handler; pops after the engine's exit.
    void onEnter() override;
    void onExit() override;
    // Claims every touch that no more urgent handler took.
    bool touchBegan(engine::Touch* touch) override;

    // A screen going away is forgotten by the data manager's callback registry, so that no late
    // answer calls it.
    ~ZyLayer() override;

protected:
    ZyLayer() = default;

private:
    ZyNavigationController* m_navigationController = nullptr;
    bool m_swallow = false;
    bool m_fixedPriority = false;
    int m_swallowPriority = 0;
};

// A layer that keeps the priority its subclass gives it and takes no place on the stack.
class ZyNewLayer : public ZyLayer {
public:
    void onEnter() override;
    void onExit() override;

protected:
    ZyNewLayer() = default;
};
