// The intro cartoon: twelve timed steps of picture panels and story lines under its own music.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"

namespace engine {
class Dictionary;
class Touch;
}  // namespace engine
class ZyLabel;

class ZyCartoonScene : public ZyLayer {
public:
    static constexpr int kTouchPriority = -10;
    static constexpr int kStepCount = 12;
    // The one step a touch ends the cartoon in.
    static constexpr int kTouchEndsStep = 10;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kMusicDelay = 2.0f;
    static constexpr int kBlackZOrder = -10;
    static constexpr int kLabelZOrder = 5;
    static constexpr int kFlashZOrder = 10;
    // The panel groups' first tags: A 10..12, B 13..17, C 18 and 19.
    static constexpr int kFirstPanelTag = 10;

    static ZyCartoonScene* create();
    ~ZyCartoonScene() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    // Ends the cartoon: after the tutorial the home screen, else step 1 completed and the
    // cartoon removed.
    void breakAniButtoncallback(engine::Object* sender);
    // The step ticker, every 0.1 s.
    void CreateAboutPrintAni(float dt);
    // Starts the step just reached.
    void PlayCartoonAni();

    int getStep() const { return m_step; }
    bool hasEnded() const { return m_ended; }
    ZyLabel* getStoryLabel() const { return m_storyLabel; }
    // Group 0, 1 or 2 (A, B, C); null otherwise.
    engine::Node* getPanelGroup(int group) const;
    // The panel of a tag in its group; null once its group is cleared.
    engine::Node* getPanel(int tag) const;

protected:
    ZyCartoonScene() = default;
    bool init() override;

private:
    void startMusic(float dt);
    void endAfterLastLine();
    // Line n of the story texts; empty when the file lacks it.
    std::string storyLine(int n) const;
    void flash();
    void fadeInPanel(int tag, float seconds);
    // Hides the label, moves it, sets line n, then after the delay shows it and fades it in.
    void showLine(int line, const engine::Point& at, float delay, engine::Object* then = nullptr,
                  engine::VoidSelector thenSelector = nullptr, float thenDelay = 0);
    // The point of a step's story line: the first on a 1136-point window, the second on others.
    engine::Point linePoint(const engine::Point& on1136, const engine::Point& otherwise) const;

    int m_step = 0;
    float m_stepDuration = 0;
    // In double, so 0.1-second ticks add up to a step's length without drifting below it.
    double m_stepTime = 0;
    engine::Node* m_groups[3] = {};
    ZyLabel* m_storyLabel = nullptr;
    engine::RefPtr<engine::Dictionary> m_story;
    bool m_touchBegan = false;
    bool m_ended = false;
};
