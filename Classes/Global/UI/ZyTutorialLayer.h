// The tutorial's touch cover over a screen and its speech dialog.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

class ZyLabel;

extern const char* const kTeacherPng;  // "teacher.png"

// Swallows every touch at -200 with a blinking "touch to continue"; a touch that ends while its
// flag is on completes the tutorial step. Enters as a plain engine layer: no place on the
// swallowing stack.
class ZyTutorialLayer : public ZyLayer {
public:
    static const int kTouchPriority = -200;
    static const int kHintTag = 1;

    static ZyTutorialLayer* create();

    void setTouchCompletesStep(bool on) { m_completesStep = on; }
    bool isTouchCompletesStep() const { return m_completesStep; }

    void onEnter() override;
    void onExit() override;
    void touchEnded(engine::Touch* touch) override;

protected:
    ZyTutorialLayer() = default;

private:
    bool m_completesStep = true;
};

// The teacher with the speech of a step; a touch that ends while its flag is on completes the
// step once. It takes touches as a standard handler, so under the cover, which swallows them,
// only the cover answers.
class ZyTutorialDialog : public ZyLayer {
public:
    static ZyTutorialDialog* create();
    ~ZyTutorialDialog() override;
    bool init() override;

    virtual void setContentText(const std::string& text);
    ZyLabel* getContentLabel() const { return m_content; }
    void setTouchCompletesStep(bool on) { m_completesStep = on; }
    bool isTouchCompletesStep() const { return m_completesStep; }

    void onEnter() override;
    void onExit() override;
    void touchesEnded(const engine::TouchSet& touches) override;

protected:
    ZyTutorialDialog() = default;

private:
    ZyLabel* m_content = nullptr;
    bool m_completesStep = true;
};
