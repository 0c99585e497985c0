// One story scene over the running screen: its pages of windows, page turns by tap or by time,
// the skip label, and the stack of scenes being played.
#pragma once

#include <string>
#include <vector>

#include "Global/UI/ZyLayer.h"
#include "Story/ZyAdvActionWnd.h"
#include "Story/ZyStoryScript.h"
#include "engine/base/Selector.h"

namespace engine {
class Label;
}

// Swallows every touch at its own priority, above the screen it plays over.
class ZyStoryLayer : public ZyNewLayer {
public:
    static constexpr int kTouchPriority = -50;
    static constexpr int kZOrder = 500;
    static constexpr int kBackdropTag = -2;
    static constexpr int kSkipLabelTag = 2056;
    static constexpr int kPictureWndZ = 100;
    static constexpr int kTalkWndZ = 200;
    static constexpr int kSkipLabelZ = 300;
    // The skip label's rectangle grown by this on every side takes the skip.
    static constexpr float kSkipMargin = 35;

    static ZyStoryLayer* create();
    ~ZyStoryLayer() override;
    bool init() override;

    // Reads the script; false (nothing kept) when it does not open.
    bool OpenFile(const std::string& file);
    // Uses a script already read.
    void setScene(const ZyStoryScene& scene) { m_scene = scene; }
    // Adds the layer to the current root screen, shows the first page and keeps the callback;
    // false without a root.
    bool Start(bool skippable, engine::Object* target, engine::VoidSelector selector);
    // Shows the current page and moves on; past the last page the scene is over.
    void SetWnd();
    void SetEffect(const XMLEffect& step);
    // Ends this scene: windows exit, the layer goes and the callback runs, once.
    void Over();
    // Ends the newest scene being played on the running screen; nothing without one.
    static void End();
    // Whether the end of a scene moves the tutorial on from this step.
    static bool endCompletesStep(int step);
    bool ExplainEffect(const std::string& name, const XMLEffect& step,
                       std::vector<XMLEffect>& out) const;

    ZyAdvActionWnd* findLongestActionWnd() const;
    static ZyAdvActionWnd* findWndWithString(
        const std::vector<engine::RefPtr<ZyAdvActionWnd>>& wnds, const std::string& imgId);
    // Highlights the skip label inside its area; true when the touch is inside.
    bool checkSkip(engine::Touch* touch);

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // The scenes being played, newest last.
    static const std::vector<ZyStoryLayer*>& playingScenes() { return sm_playing; }
    const ZyStoryScene& scene() const { return m_scene; }
    std::size_t currentPage() const { return m_currentPage; }
    bool isOver() const { return m_over; }
    engine::Label* getSkipLabel() const { return m_skipLabel; }
    const std::vector<engine::RefPtr<ZyAdvActionWnd>>& pictureWnds() const { return m_pictureWnds; }
    const std::vector<engine::RefPtr<ZyAdvActionWnd>>& talkWnds() const { return m_talkWnds; }

protected:
    ZyStoryLayer() = default;

private:
    // The automatic turn of a page: it turns only while that page is still the one shown, so a
    // tap that turned it earlier does not also skip the next.
    void autoTurn(engine::Node* node, void* page);
    void autoOver(engine::Node* node, void* page);
    void restSkipLabel();
    void drop();

    std::vector<engine::RefPtr<ZyAdvActionWnd>> m_pictureWnds;
    std::vector<engine::RefPtr<ZyAdvActionWnd>> m_talkWnds;
    ZyStoryScene m_scene;
    std::size_t m_currentPage = 0;
    std::string m_file;
    bool m_skippable = true;
    engine::Object* m_target = nullptr;
    engine::VoidSelector m_selector = nullptr;
    engine::Label* m_skipLabel = nullptr;  // a child
    engine::Point m_skipRest;
    bool m_skipHighlighted = false;
    bool m_started = false;
    bool m_over = false;
    int m_uniqueTag = 0;

    static std::vector<ZyStoryLayer*> sm_playing;
    static int sm_nextTag;
};
