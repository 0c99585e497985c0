// Bitmap fonts read from the text ".fnt" layout, and the cache that loads each file once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/base/Dictionary.h"
#include "engine/base/Object.h"

namespace engine {

// One character of a page image, in the page's pixels.
struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

class BitmapFont : public Object {
public:
    // Parses the text of `fntFile`. Page image names resolve next to the font file, or stand as
    // written when `pageNamesVerbatim`. Null (and a log line) without a common line with a
    // positive line height or without a page.
    static BitmapFont* createWithText(const std::string& text, const std::string& fntFile,
                                      bool pageNamesVerbatim);

    const std::string& getFile() const { return m_file; }
    const std::string& getFace() const { return m_face; }
    int getFontSize() const { return m_fontSize; }
    int getLineHeight() const { return m_lineHeight; }
    int getBase() const { return m_base; }
    // Resolved page image names by page id.
    const std::map<int, std::string>& getPageFiles() const { return m_pages; }
    // The page's image name, or "" for an unknown page.
    std::string getPageFile(int page) const;
    // Null for a character the font lacks.
    const BitmapGlyph* glyph(uint32_t codePoint) const;
    // The advance adjustment between two characters, 0 when none is given.
    int kerning(uint32_t first, uint32_t second) const;
    std::size_t glyphCount() const { return m_glyphs.size(); }

private:
    bool parse(const std::string& text, bool pageNamesVerbatim);

    std::string m_file;
    std::string m_face;
    int m_fontSize = 0;
    int m_lineHeight = 0;
    int m_base = 0;
    std::map<int, std::string> m_pages;
    std::map<uint32_t, BitmapGlyph> m_glyphs;
    std::map<std::pair<uint32_t, uint32_t>, int> m_kernings;
};

class BitmapFontCache {
public:
    static BitmapFontCache* getInstance();
    static void purge();
    BitmapFontCache(const BitmapFontCache&) = delete;
    BitmapFontCache& operator=(const BitmapFontCache&) = delete;

    // The font of the file, read on first use; null (and a log line) when the file is missing or
    // unreadable. A file that failed is tried again next time.
    BitmapFont* fontForFile(const std::string& fntFile);
    // Asked once per font file as it loads: true keeps its page image names as written (the game
    // answers true while a package is mounted).
    void setPageNamesVerbatim(std::function<bool()> hook) { m_pageNamesVerbatim = std::move(hook); }
    // Forgets the loaded fonts; the hook stays.
    void removeAllFonts() { m_fonts->removeAllObjects(); }
    unsigned fontCount() const { return m_fonts->count(); }

private:
    friend class Singleton<BitmapFontCache>;
    BitmapFontCache();
    ~BitmapFontCache();

    Dictionary* m_fonts;
    std::function<bool()> m_pageNamesVerbatim;
};

}  // namespace engine
