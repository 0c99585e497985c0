// A root screen with its own stack of screens and slide transitions, the background picture, the
// navigation bar, the game menu and the tips board; and the plain background layer.
#pragma once

#include <string>

#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"

namespace engine {
class Array;
}
class ZyGameMenu;
class ZyLabel;
class ZySprite;
class ZyTipsLayer;

enum zyanimationType : int {
    kZyAnimationNone = 0,
    kZyAnimationHorizontal = 1,  // 0.3 s
    kZyAnimationVertical = 2,    // 0.5 s
};

// The navigation bar: title, back button, function button with its caption.
class ZyBottomBorder : public engine::Layer {
public:
    static ZyBottomBorder* create();
    bool init() override;

    void setBakButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                              engine::Object* parameter);
    void setFuncButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                               engine::Object* parameter);
    void setTitle(const std::string& title);
    void setFuncButtonTitle(const std::string& title);
    // "%d/6".
    void setFuncButtonTeamIndex(int index);
    void setFuncButtonTitleVisible(bool visible);
    // Only when it differs from the current state; with the grey look.
    void setFuncButtonState(ZyButtonState state);

    ZyButton* getBackButton() const { return m_backButton; }
    ZyButton* getFunctionButton() const { return m_functionButton; }
    ZyLabel* getTitleLabel() const { return m_title; }
    ZyLabel* getCaptionLabel() const { return m_caption; }

protected:
    ZyBottomBorder() = default;

private:
    ZyButton* m_backButton = nullptr;
    ZyButton* m_functionButton = nullptr;
    ZyLabel* m_title = nullptr;
    ZyLabel* m_caption = nullptr;
};

// A full-window background picture.
class ZyMainBorder : public engine::Layer {
public:
    static ZyMainBorder* create();
    bool init() override;

protected:
    ZyMainBorder() = default;
};

class ZyNavigationController : public ZyLayer {
public:
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kScreenZOrder = 5;
    static constexpr int kGameMenuZOrder = 10;
    static constexpr int kBottomBorderZOrder = 11;
    static constexpr int kTipsZOrder = 14;

    static ZyNavigationController* create(bool bottomBar, bool slideIn);
    virtual bool initWithFlags(bool bottomBar, bool slideIn);
    ~ZyNavigationController() override;

    // The first screen; on a stack that is not empty the internal check reports it and the
    // push goes on.
    virtual void setRootLayer(ZyLayer* screen, int type);
    virtual void pushLayer(ZyLayer* screen, int type, int zOrder = kScreenZOrder);
    // Ignored while an animated pop runs; the only screen is only told.
    virtual void popLayer(bool animated);
    virtual ZyLayer* getTopLayer() const;
    unsigned getLayerCount() const;
    ZyLayer* getLayerAt(unsigned index) const;
    bool isBusy() const { return m_busy; }

    // Keeps the old picture when the image cannot be loaded.
    void setmainBorderTexture(const std::string& imageFile);
    // Touch dispatch on again: the end of every slide.
    void RestoreFormerTouch();
    // A controller taken away mid-slide gives touches back, since its slide's end step never runs.
    void onExit() override;
    // The back button: the top screen's handlePopMenuEvent first, then a pop.
    void popLayerButtonCallback(engine::Object* sender);
    // Whether the back button pops with the slide (on when made).
    void setAnimatedPop(bool animated) { m_animatedPop = animated; }
    bool isAnimatedPop() const { return m_animatedPop; }
    // The bar rises into place from 500 - H lower in 0.5 s.
    void bottomAction();
    void setTitle(const std::string& title);

    ZySprite* getBackground() const { return m_background; }
    ZyBottomBorder* getBottomBorder() const { return m_bottomBorder; }
    ZyGameMenu* getGameMenu() const { return m_gameMenu; }
    ZyTipsLayer* getTipsLayer() const { return m_tips; }

protected:
    ZyNavigationController() = default;

private:
    void popEnd(engine::Node* screen);
    void holdTouches();

    engine::Array* m_layers = nullptr;
    bool m_busy = false;
    ZySprite* m_background = nullptr;
    ZyBottomBorder* m_bottomBorder = nullptr;
    ZyGameMenu* m_gameMenu = nullptr;
    ZyTipsLayer* m_tips = nullptr;
    bool m_animatedPop = true;
    bool m_holdingTouches = false;
};
