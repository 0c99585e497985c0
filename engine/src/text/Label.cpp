// Text labels: wrapping, alignment and a new texture per rendering.
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "base/Narrowing.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/Texture.h"
#include "engine/text/FontMetrics.h"
#include "text/TextSupport.h"

namespace engine {

namespace {

// Widths are sums of half font sizes; the slack only absorbs float noise.
constexpr float kFitSlack = 1e-3f;

// Spaces at the front stay; a string of nothing but spaces becomes empty.
std::string trimmedRight(const std::string& s) {
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Greedy breaking of one paragraph (no "\n") into lines no wider than `width`.
void wrapParagraph(const std::string& text, float size, float width,
                   std::vector<std::string>& out) {
    std::string line;
    float lineWidth = 0;
    // A byte index, valid only for the present content of `line`, so each replacement of `line`
    // has to reset it.
    std::size_t lastSpace = std::string::npos;  // in `line`
    bool wrapped = false;                       // `line` starts after a break of ours
    auto breakLine = [&](const std::string& done) {
        out.push_back(trimmedRight(done));
        wrapped = true;
    };
    std::size_t i = 0;
    // With font size 10 and width 25, "aaa bbb" fills up to "aaa b", exactly 25 wide. The next "b"
    // would make 30, so the line breaks at the space: "aaa" goes out and "b" is carried over, to
    // grow into "bbb".
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = std::min<std::size_t>(
            static_cast<std::size_t>(FontMetrics::sequenceLength(lead)), text.size() - i);
        std::string ch = text.substr(i, len);
        i += len;
        float w = FontMetrics::advance(lead, size);
        if (ch == " ") {
            if (line.empty() && wrapped) continue;  // no leading space on a wrapped line
            if (lineWidth + w > width + kFitSlack) {
                // The space itself is the break.
                if (!line.empty()) breakLine(line);
                // Set here too because breakLine() is skipped for an empty line: a leading space
                // wider than the box vanishes without leaving an empty line, and the spaces after
                // it are skipped as well.
                wrapped = true;
                line.clear();
                lineWidth = 0;
                lastSpace = std::string::npos;
                continue;
            }
            lastSpace = line.size();
            line += ch;
            lineWidth += w;
            continue;
        }
        if (!line.empty() && lineWidth + w > width + kFitSlack) {
            if (lastSpace != std::string::npos) {
                breakLine(line.substr(0, lastSpace));
                line = line.substr(lastSpace + 1);
                // Measured anew, since lineWidth still counts the words just broken off.
                lineWidth = FontMetrics::lineWidth(line, size);
                lastSpace = std::string::npos;
            }
            // A word longer than the width breaks between characters.
            if (!line.empty() && lineWidth + w > width + kFitSlack) {
                // One wide character can cause both breaks. At size 10 and width 20, " aaa"
                // followed by a character 10 wide breaks at the space first; the rest, "aaa", is
                // 15 wide and still has no room for it.
                breakLine(line);
                line.clear();
                lineWidth = 0;
            }
        }
        // An empty line takes the character whatever its width, so a box narrower than one
        // character still gets one per line.
        line += ch;
        lineWidth += w;
    }
    // A paragraph that was never broken keeps its trailing spaces, and an empty one still gives
    // one line.
    out.push_back(wrapped ? trimmedRight(line) : line);
}

}  // namespace

Label* Label::create() {
    auto* l = new Label();
    return finishCreate(l, l->init());
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center,
                  VerticalTextAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextAlignment alignment) {
    return create(text, fontName, fontSize, dimensions, alignment, VerticalTextAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextAlignment alignment,
                     VerticalTextAlignment verticalAlignment) {
    auto* l = new Label();
    return finishCreate(
        l, l->initWithString(text, fontName, fontSize, dimensions, alignment, verticalAlignment));
}

bool Label::init() {
    return initWithString("", kDefaultFontName, kDefaultFontSize, Size(), TextAlignment::Center,
                          VerticalTextAlignment::Top);
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextAlignment alignment,
                           VerticalTextAlignment verticalAlignment) {
    if (!Sprite::init()) return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = std::max(0.0f, fontSize);
    m_dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    m_alignment = alignment;
    m_verticalAlignment = verticalAlignment;
    // Must be set before render(), which returns at once while it is false.
    m_initialised = true;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    // Like the other setters, this skips an unchanged value, as a rendering makes a new texture.
    // Before initialisation the value is stored without a rendering, and initWithString() later
    // replaces it.
    if (m_initialised && text == m_text) return;
    m_text = text;
    render();
}

void Label::setFontName(const std::string& fontName) {
    if (m_initialised && fontName == m_fontName) return;
    m_fontName = fontName;
    render();
}

void Label::setFontSize(float fontSize) {
    // Clamped before the comparison, so that -3 on a label of size 0 counts as unchanged.
    fontSize = std::max(0.0f, fontSize);
    if (m_initialised && fontSize == m_fontSize) return;
    m_fontSize = fontSize;
    render();
}

void Label::setDimensions(const Size& dimensions) {
    Size d(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    if (m_initialised && d == m_dimensions) return;
    m_dimensions = d;
    render();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
    if (m_initialised && alignment == m_alignment) return;
    m_alignment = alignment;
    render();
}

void Label::setVerticalAlignment(VerticalTextAlignment alignment) {
    if (m_initialised && alignment == m_verticalAlignment) return;
    m_verticalAlignment = alignment;
    render();
}

// An empty text gives no lines, although splitLines() would give one; any other text gives at
// least one line per paragraph. A width of zero or less turns wrapping off and leaves only the
// breaks in the text itself.
std::vector<std::string> Label::wrap(const std::string& text, float fontSize, float width) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    for (const std::string& paragraph : text::splitLines(text)) {
        if (width > 0)
            wrapParagraph(paragraph, fontSize, width, out);
        else
            out.push_back(paragraph);
    }
    return out;
}

// Gives back one hold. Only the release that brings the count to zero renders, and only if
// render() was asked for meanwhile: three changes under two holds cost one rendering, at the
// second release. Without a hold the call does nothing, so the count cannot drop below zero.
void Label::releaseRendering() {
    if (m_holds == 0 || --m_holds > 0 || !m_renderPending) return;
    m_renderPending = false;
    render();
}

void Label::render() {
    if (!m_initialised) return;
    if (m_holds > 0) {
        // Until the last hold goes, the label keeps its former lines, size and texture.
        m_renderPending = true;
        return;
    }
    const float lineHeight = FontMetrics::lineHeight(m_fontSize);
    std::vector<std::string> texts = wrap(m_text, m_fontSize, m_dimensions.width);
    std::vector<float> widths;
    float widest = 0;
    for (const std::string& t : texts) {
        widths.push_back(FontMetrics::lineWidth(t, m_fontSize));
        widest = std::max(widest, widths.back());
    }
    const float textHeight = static_cast<float>(texts.size()) * lineHeight;
    // A dimension above zero fixes the size on its axis; zero leaves it to the text.
    const Size content(m_dimensions.width > 0 ? m_dimensions.width : widest,
                       m_dimensions.height > 0 ? m_dimensions.height : textHeight);

    // For a content height of 100 and three lines of 20, the top is 100 for top alignment, 80 for
    // centre and 60 for bottom. The first line's y, its lower edge, is then 80, 60 or 40, as y
    // grows upwards.
    float top = content.height;  // the first line's top edge
    if (m_verticalAlignment == VerticalTextAlignment::Center)
        top = content.height - (content.height - textHeight) / 2;
    else if (m_verticalAlignment == VerticalTextAlignment::Bottom)
        top = textHeight;
    m_lines.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        float y = top - static_cast<float>(i + 1) * lineHeight;
        // A box too small for the text cuts off the lines that fall wholly outside it.
        if (y >= content.height || y + lineHeight <= 0) continue;
        float x = 0;
        if (m_alignment == TextAlignment::Center)
            x = (content.width - widths[i]) / 2;
        else if (m_alignment == TextAlignment::Right)
            x = content.width - widths[i];
        // Lines that were cut off leave no entry, so an index into m_lines need not match one into
        // texts.
        m_lines.push_back({texts[i], Point(x, y), widths[i]});
    }

    Texture* texture = nullptr;
    if (content.width > 0 && content.height > 0) {
        // Points turn into pixels here and round up, so that no fraction is lost: 50.3 points at
        // scale 2 need 101 pixels.
        float scale = Director::getInstance()->getContentScaleFactor();
        // Sizes from a layout file may be anything: the pixel size clamps rather than overflow.
        texture = Texture::create(
            "label:" + m_text,
            clampedCast<int>(std::ceil(static_cast<double>(content.width) * scale)),
            clampedCast<int>(std::ceil(static_cast<double>(content.height) * scale)));
        if (texture) texture->setPremultipliedAlpha(false);
    }
    // Null when either side is zero, as for an empty text without dimensions, so the former
    // texture does not linger.
    setTexture(texture);
    setTextureRect(Rect(Point(), content));
}

// Adds one item for the whole label. Its lines and points run in parallel, each point being the
// lower left corner of its line in world space. A label without placed lines adds nothing, even
// when its box has a size.
void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (m_lines.empty()) return;
    DrawItem item = makeDrawItem(nodeToWorld, DrawKind::Label);
    item.text = m_text;
    for (const LabelLine& line : m_lines) {
        item.lines.push_back(line.text);
        item.points.push_back(nodeToWorld.apply(line.origin));
    }
    renderer.addItem(std::move(item));
}

}  // namespace engine
