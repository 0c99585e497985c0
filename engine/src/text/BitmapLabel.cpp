// Bitmap-font labels.
#include "engine/text/BitmapLabel.h"

#include <algorithm>

#include "base/Utf8.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/BitmapFont.h"
#include "text/TextSupport.h"

namespace engine {

// Shows text in a bitmap font taken from the shared font cache, and sizes itself to fit.
// initWithString() retains the font, notes one page image and calls setString(), which stores the
// text and runs layout() to split it into lines and set the content size. draw() then hands the
// stored text and lines to the renderer as a single item. Without a font or text, layout() sets a
// zero size and draw() adds nothing.
BitmapLabel::BitmapLabel() {
    setAnchorPoint(Point(0.5f, 0.5f));
    m_opacityModifyRGB = true;  // font pages load premultiplied
}

BitmapLabel::~BitmapLabel() {
    if (m_font) m_font->release();
}

BitmapLabel* BitmapLabel::create() {
    auto* l = new BitmapLabel();
    return finishCreate(l, l->init());
}

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile) {
    auto* l = new BitmapLabel();
    return finishCreate(l, l->initWithString(text, fntFile));
}

bool BitmapLabel::initWithString(const std::string& text, const std::string& fntFile) {
    if (!Node::init()) return false;
    BitmapFont* font = BitmapFontCache::getInstance()->fontForFile(fntFile);
    if (!font) return false;
    // Retained before the old font is released, since both may be the same object.
    font->retain();
    if (m_font) m_font->release();
    m_font = font;
    m_fntFile = fntFile;
    // BitmapFont::parse() refuses a font with no pages, so there is a first entry to take.
    m_pageFile = font->getPageFiles().begin()->second;
    // Loaded for the texture cache's sake; a missing page is logged there.
    TextureCache::getInstance()->addImage(m_pageFile);
    setString(text);
    return true;
}

void BitmapLabel::setString(const std::string& text) {
    m_text = text;
    layout();
}

void BitmapLabel::layout() {
    m_lines = text::splitLines(m_text);
    if (!m_font || m_text.empty()) {
        setContentSize(Size());
        return;
    }
    // Summed wide: a font file's advances and kernings may be anything an int holds.
    int64_t widest = 0;
    for (const std::string& line : m_lines) {
        int64_t width = 0;
        const BitmapGlyph* previous = nullptr;
        uint32_t previousId = 0;
        // nextCodePoint moves i past the bytes it reads, so the loop header has no step.
        for (std::size_t i = 0; i < line.size();) {
            uint32_t cp = utf8::nextCodePoint(line, i);
            const BitmapGlyph* g = m_font->glyph(cp);
            if (!g) {
                // One line per label is logged; later unknown characters are skipped silently.
                if (!m_loggedUnknownGlyph) {
                    m_loggedUnknownGlyph = true;
                    log("BitmapLabel: \"%s\" has no glyph U+%04X; skipped", m_fntFile.c_str(),
                        static_cast<unsigned>(cp));
                }
                // previous is left as it was, so the glyphs on either side of the skipped
                // character are kerned as neighbours.
                continue;
            }
            // Kerning counts only between two glyphs of the same line: advances of 10 and 12 with
            // a kerning of -2 make 20.
            if (previous) width += m_font->kerning(previousId, cp);
            width += g->xAdvance;
            previous = g;
            previousId = cp;
        }
        widest = std::max(widest, width);
    }
    // Font measures are in pixels, so a widest line of 40 at scale 2 gives a width of 20.
    float scale = Director::getInstance()->getContentScaleFactor();
    setContentSize(Size(
        static_cast<float>(widest) / scale,
        static_cast<float>(m_lines.size()) * static_cast<float>(m_font->getLineHeight()) / scale));
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (m_text.empty() || !m_font) return;
    DrawItem item;
    item.kind = DrawKind::BitmapLabel;
    item.node = this;
    item.textureKey = m_pageFile;
    setQuad(item, Rect(Point(), getContentSize()), nodeToWorld);
    item.color = m_color;
    item.opacity = m_opacity;
    item.blend = m_blend;
    item.text = m_text;
    item.lines = m_lines;
    renderer.addItem(std::move(item));
}

}  // namespace engine
