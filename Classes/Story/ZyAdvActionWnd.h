// The windows of a story page: a picture window that slides or fades a picture in, and the talk
// window with its frame, portrait and wrapped lines; each builds its actions through a handler.
#pragma once

#include <string>
#include <vector>

#include "Global/UI/ZyLayer.h"
#include "Story/ZyStoryScript.h"
#include "engine/base/Geometry.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class IntervalAction;
}

// A window's picture: opacity changes reach its direct sprite children (the talk frame's lines
// and portrait fade with it).
class ZyAdvPicture : public engine::Sprite {
public:
    // Null when the image is missing or unreadable.
    static ZyAdvPicture* create(const std::string& file);
    void setOpacity(uint8_t opacity) override;

protected:
    ZyAdvPicture() = default;
};

// A window the size of the screen; it takes no touches (the scene's layer does).
class ZyAdvActionWnd : public ZyLayer {
public:
    static constexpr int kPictureTag = 1047;

    // Two chains of actions built for one page: A for the picture itself, B copied onto each of
    // its children.
    class ZyAdvActionHandler {
    public:
        enum Assignment { kChainA = 0, kChainB = 1, kBoth = 2 };
        ~ZyAdvActionHandler();

        void setTarget(engine::Node* target) { m_target = target; }
        engine::Node* getTarget() const { return m_target; }
        engine::IntervalAction* chainA() const { return m_chainA; }
        engine::IntervalAction* chainB() const { return m_chainB; }

        // Prepend: in front of A and a copy in front of B. Append: after A, waiting first for B
        // to end when B is longer.
        void sequenceAction(engine::IntervalAction* action, bool prepend);
        // Runs the action together with what the chain holds.
        void spawnAction(engine::IntervalAction* action, Assignment kind);
        // A on the target and a copy of B on each child of the target.
        void flushAction();
        // The longer chain's duration; 0 without chains.
        float getActionDuration() const;
        void clear();

    private:
        void setChain(engine::IntervalAction*& chain, engine::IntervalAction* action);

        engine::Node* m_target = nullptr;            // the window's picture, a child of the window
        engine::IntervalAction* m_chainA = nullptr;  // retained
        engine::IntervalAction* m_chainB = nullptr;  // retained
    };

    static ZyAdvActionWnd* create();
    bool init() override;

    virtual void Set(const XMLEffect& step);
    void createAction(const XMLEffect& step, engine::Node* picture);

    // A position text against a window of W x H and a picture of w x h.
    static engine::Point GetImgPos(const std::string& text, int W, int H, int w, int h);
    engine::Point GetImgPos(const std::string& text) const;
    // Resolves (origin, destination) into (start, destination); `pictureAt` is the picture's
    // current position when the window shows one.
    static void ResolvePair(const std::string& origin, const std::string& destination, int W, int H,
                            int w, int h, const engine::Point* pictureAt, engine::Point& start,
                            engine::Point& dest);
    void GetImgPos(engine::Point& start, const std::string& origin, engine::Point& dest,
                   const std::string& destination) const;

    // Prepends the window's delay and runs the chains; children keep their own size.
    void FlushAction();
    // Removes the window's children at the end of the scene.
    void Exit();

    const std::string& getImgId() const { return m_imgId; }
    ZyAdvActionHandler& handler() { return m_handler; }
    const ZyAdvActionHandler& handler() const { return m_handler; }
    engine::Node* getPicture() const { return getChildByTag(m_pictureTag); }
    int getPictureWidth() const { return m_pictureWidth; }
    int getPictureHeight() const { return m_pictureHeight; }

protected:
    ZyAdvActionWnd() = default;
    static int windowWidth();
    static int windowHeight();
    // The step's scale when given, and the window's delay.
    void applyScaleAndDelay(const XMLEffect& step, engine::Node* picture);

    std::string m_imgId;
    int m_pictureTag = kPictureTag;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    engine::Point m_start;
    engine::Point m_dest;
    ZyAdvActionHandler m_handler;
    int m_delay = 0;
};

class ZyAdvTalkWnd : public ZyAdvActionWnd {
public:
    static constexpr int kPortraitTag = 1048;
    static constexpr int kLineTag = 1049;
    static constexpr int kZeroFrame = 1046;

    static ZyAdvTalkWnd* create();
    void Set(const XMLEffect& step) override;

    // The shown text of the markup and its lines for the width limit.
    static std::string ShowMarkup(const std::string& text, const std::string& nickname);
    static std::vector<std::string> SplitLines(const std::string& text, int widthLimit);
    void ParseString(const std::string& text);
    void setPhoto(const XMLEffect& step);

    const std::vector<std::string>& getLines() const { return m_lines; }
    int getWidthLimit() const { return m_widthLimit; }
    float getTextCenterY() const { return m_textCenterY; }
    const std::string& getPortraitFile() const { return m_portraitFile; }
    bool isPortraitRight() const { return m_portraitRight; }

protected:
    ZyAdvTalkWnd() = default;

private:
    std::string m_lastText;
    bool m_parsed = false;
    std::vector<std::string> m_lines;
    float m_textCenterY = 0;
    int m_widthLimit = 0;
    std::string m_portraitFile;
    bool m_portraitRight = false;
};
