// The activity notice pop-up: a dimmed board with a scrolling text and a close button.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

class ZyScrollView;

class ZyActivityNotice : public ZyLayer {
public:
    static constexpr int kTouchPriority = -120;
    static constexpr float kLineHeight = 31.2f;

    static ZyActivityNotice* create(const std::string& text);
    // Swallowing at kTouchPriority, off the screens' stack.
    void registerWithTouchDispatcher() override;
    // The close button.
    void closeCallback(engine::Object* sender);

    ZyScrollView* getScrollView() const { return m_scrollView; }
    unsigned getLineCount() const { return m_lines; }

protected:
    ZyActivityNotice() = default;
    bool initWithText(const std::string& text);

private:
    ZyScrollView* m_scrollView = nullptr;
    unsigned m_lines = 0;
};
