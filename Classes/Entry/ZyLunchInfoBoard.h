// The launch notice board: the game site's board page in the web view over a dimmed screen,
// closed by its confirm button once the page is up.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"

class ZyButton;

class ZyLunchInfoBoard : public ZyLayer {
public:
    static constexpr int kTouchPriority = -120;
    // Its confirm button is this much more urgent than the board.
    static constexpr int kConfirmOffset = 130;
    static constexpr float kFrameWidth = 560;
    static constexpr float kFrameHeight = 672;

    static ZyLunchInfoBoard* create();
    // Takes the web view away.
    ~ZyLunchInfoBoard() override;
    // Swallowing at kTouchPriority, off the screens' stack.
    void registerWithTouchDispatcher() override;

    // The page, one frame after the board was built; once.
    void showWebView();
    // Closes the board once its page has opened: removed from its parent, then the close
    // callback with no object. Before that it does nothing.
    void confirmButtonCallback(engine::Object* sender);
    // Called after the board closed; none by default.
    void setCloseCallback(engine::Object* target, engine::ObjectSelector selector) {
        m_closeTarget = target;
        m_closeSelector = selector;
    }

    int getShownCount() const { return m_shownCount; }
    float getBoardHeight() const { return m_boardHeight; }
    ZyButton* getConfirmButton() const { return m_confirm; }

protected:
    ZyLunchInfoBoard() = default;
    bool init() override;

private:
    int m_shownCount = 0;
    bool m_webViewShown = false;
    float m_boardHeight = kFrameHeight;
    ZyButton* m_confirm = nullptr;
    engine::Object* m_closeTarget = nullptr;
    engine::ObjectSelector m_closeSelector = nullptr;
};
