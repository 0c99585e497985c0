// A label drawn with the glyphs of a bitmap font.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"

namespace engine {

class BitmapFont;

// Lines break at "\n". The content size is the widest line's advances and kernings by the line
// height times the lines, in points. Characters the font lacks are skipped and logged once per
// label. Anchor (0.5, 0.5).
class BitmapLabel : public Node, public ColorableState {
public:
    // Empty, without a font; initWithString gives it one later (layout loaders start from it).
    static BitmapLabel* create();
    // Null when the font file is missing or unreadable. A missing page image is logged; the
    // label still draws, under the page's name.
    static BitmapLabel* create(const std::string& text, const std::string& fntFile);
    ~BitmapLabel() override;
    virtual bool initWithString(const std::string& text, const std::string& fntFile);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return m_text; }
    const std::string& getFntFile() const { return m_fntFile; }
    BitmapFont* getFont() const { return m_font; }
    // The text split at "\n".
    const std::vector<std::string>& getLines() const { return m_lines; }

    virtual void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    virtual const BlendFunc& getBlendFunc() const { return m_blend; }

    // One BitmapLabel item over the content, with the text and its lines, unless the text is empty.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    BitmapLabel();

private:
    void layout();

    BitmapFont* m_font = nullptr;
    std::string m_fntFile;
    std::string m_pageFile;
    std::string m_text;
    std::vector<std::string> m_lines;
    bool m_loggedUnknownGlyph = false;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
