// A text label laid out with the fixed font metrics and shown as a sprite of its rendering.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/sprites/Sprite.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalTextAlignment { Top = 0, Center = 1, Bottom = 2 };

// One laid-out line: its text, and its box in the label's content space.
struct LabelLine {
    std::string text;
    Point origin;  // bottom-left corner
    float width = 0;
};

// Anchor (0.5, 0.5). The content size is the measured text, or the dimensions when given: then
// the text wraps in the width (at a space when the line has one, else between characters; "\n"
// always breaks) and the lines are aligned in the box. A dimension of 0 is taken from the
// text. Every new rendering (a change of text, font name or size) makes a new texture and
// passes it to the virtual setTexture, once, inside the setter, so that subclasses can keep
// other sprites in step. No shadow or stroke.
class Label : public Sprite {
public:
    static constexpr const char* kDefaultFontName = "Arial";
    static constexpr float kDefaultFontSize = 12;

    // Empty, in the default font.
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextAlignment alignment);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextAlignment alignment,
                         VerticalTextAlignment verticalAlignment);

    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& fontName,
                                float fontSize, const Size& dimensions, TextAlignment alignment,
                                VerticalTextAlignment verticalAlignment);

    // Each setter renders anew only when the value changes.
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return m_text; }
    virtual void setFontName(const std::string& fontName);
    virtual const std::string& getFontName() const { return m_fontName; }
    // Negative sizes count as 0.
    virtual void setFontSize(float fontSize);
    virtual float getFontSize() const { return m_fontSize; }
    virtual void setDimensions(const Size& dimensions);
    virtual const Size& getDimensions() const { return m_dimensions; }
    virtual void setHorizontalAlignment(TextAlignment alignment);
    virtual TextAlignment getHorizontalAlignment() const { return m_alignment; }
    virtual void setVerticalAlignment(VerticalTextAlignment alignment);
    virtual VerticalTextAlignment getVerticalAlignment() const { return m_verticalAlignment; }

    // While held (the layout reader holds a label over a file's properties), changes are kept and
    // rendered once, when the last hold is released: a long text is not laid out per property.
    void holdRendering() { ++m_holds; }
    void releaseRendering();

    // The lines as laid out by the last rendering; lines wholly outside the box are left out.
    const std::vector<LabelLine>& getLines() const { return m_lines; }

    // One Label item over the content with the lines (their world origins in `points`), unless
    // no line shows.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The lines the text breaks into within `width` (0: no width limit); exposed for the layout
    // rules' sake.
    static std::vector<std::string> wrap(const std::string& text, float fontSize, float width);

protected:
    Label() = default;

private:
    void render();

    std::string m_text;
    std::string m_fontName = kDefaultFontName;
    float m_fontSize = kDefaultFontSize;
    Size m_dimensions;
    TextAlignment m_alignment = TextAlignment::Center;
    VerticalTextAlignment m_verticalAlignment = VerticalTextAlignment::Top;
    std::vector<LabelLine> m_lines;
    bool m_initialised = false;
    int m_holds = 0;
    bool m_renderPending = false;
};

}  // namespace engine
