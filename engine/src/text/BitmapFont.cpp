// Text ".fnt" parsing and the font cache.
#include "engine/text/BitmapFont.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

using Fields = std::map<std::string, std::string>;

// Splits `tag key=value key="quoted value" ...`; returns the tag.
std::string splitLine(const std::string& line, Fields& fields) {
    std::size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    std::size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    std::string tag = line.substr(start, i - start);
    // Each pass takes one key: x=12 face="My Font" stores 12 under x, then My Font under face with
    // its space kept.
    for (;;) {
        skipSpace();
        if (i >= n) break;
        start = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(start, i - start);
        // A word with no equals sign keeps this empty value, which intField later reads as its
        // fallback.
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                std::size_t close = line.find('"', i + 1);
                // Without a closing quote the rest of the line is the value, and i lands on n,
                // which ends the loop.
                if (close == std::string::npos) close = n;
                value = line.substr(i + 1, close - i - 1);
                i = close < n ? close + 1 : n;
            } else {
                start = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(start, i - start);
            }
        }
        // A lone =value has no key and is dropped. When a key is repeated, the last value wins.
        if (!key.empty()) fields[key] = value;
    }
    return tag;
}

// A field as an int; missing, malformed or out-of-range values read as `fallback`.
int intField(const Fields& fields, const char* key, int fallback = 0) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return fallback;
    // strtol tells an overflow from a real limit value only through errno, and it never clears
    // errno itself.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // When end is still at the start, no digits were read. Text after the digits is let through,
    // so 12px reads as 12. The INT bounds matter where long is wider than int.
    if (errno != 0 || end == it->second.c_str() || v < INT_MIN || v > INT_MAX) return fallback;
    return static_cast<int>(v);
}

}  // namespace

BitmapFont* BitmapFont::createWithText(const std::string& text, const std::string& fntFile,
                                       bool pageNamesVerbatim) {
    auto* f = new BitmapFont();
    // Set before parsing, because parse() resolves page names against it and names it in the log.
    f->m_file = fntFile;
    return finishCreate(f, f->parse(text, pageNamesVerbatim));
}

// Takes lines in whatever order they come and passes over unknown tags. Success needs a common
// line with a positive line height and at least one page; a font without glyphs is accepted.
bool BitmapFont::parse(const std::string& text, bool pageNamesVerbatim) {
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        Fields fields;
        std::string tag = splitLine(line, fields);
        if (tag == "info") {
            m_face = fields["face"];
            m_fontSize = intField(fields, "size");
        } else if (tag == "common") {
            m_lineHeight = intField(fields, "lineHeight");
            m_base = intField(fields, "base");
            haveCommon = true;
        } else if (tag == "page") {
            const std::string& name = fields["file"];
            if (name.empty()) continue;
            // A missing id reads as 0, so a second page without one replaces the first.
            m_pages[intField(fields, "id")] =
                pageNamesVerbatim ? name : FileUtils::pathBeside(m_file, name);
        } else if (tag == "char") {
            // The fallback of -1 tells a missing id from a real 0, and the check below drops it.
            int id = intField(fields, "id", -1);
            if (id < 0) continue;
            BitmapGlyph g;
            g.x = intField(fields, "x");
            g.y = intField(fields, "y");
            g.width = intField(fields, "width");
            g.height = intField(fields, "height");
            g.xOffset = intField(fields, "xoffset");
            g.yOffset = intField(fields, "yoffset");
            g.xAdvance = intField(fields, "xadvance");
            g.page = intField(fields, "page");
            m_glyphs[static_cast<uint32_t>(id)] = g;
        } else if (tag == "kerning") {
            int first = intField(fields, "first", -1);
            int second = intField(fields, "second", -1);
            if (first < 0 || second < 0) continue;
            // The pair is ordered: an amount for 65 then 86 says nothing about 86 then 65.
            m_kernings[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] =
                intField(fields, "amount");
        }
    }
    // A lineHeight that is missing or malformed reads as 0, so it fails here too.
    if (!haveCommon || m_lineHeight <= 0) {
        log("BitmapFont: \"%s\" has no common line with a line height", m_file.c_str());
        return false;
    }
    if (m_pages.empty()) {
        log("BitmapFont: \"%s\" names no page image", m_file.c_str());
        return false;
    }
    return true;
}

std::string BitmapFont::getPageFile(int page) const {
    auto it = m_pages.find(page);
    return it == m_pages.end() ? std::string() : it->second;
}

// The pointer leads into the font's own map, so it must not outlive the font. Null means the font
// has no such glyph.
const BitmapGlyph* BitmapFont::glyph(uint32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

// An unlisted pair gives 0, so callers can add the result without a check.
int BitmapFont::kerning(uint32_t first, uint32_t second) const {
    auto it = m_kernings.find({first, second});
    return it == m_kernings.end() ? 0 : it->second;
}

BitmapFontCache* BitmapFontCache::getInstance() { return Singleton<BitmapFontCache>::instance(); }

void BitmapFontCache::purge() { Singleton<BitmapFontCache>::purge(); }

BitmapFontCache::BitmapFontCache() : m_fonts(Dictionary::create()) { m_fonts->retain(); }

BitmapFontCache::~BitmapFontCache() { m_fonts->release(); }

// Parses a font on its first request and then shares it. Failures are not kept, so the next call
// reads the file again. A caller that holds on to the font must retain it, as BitmapLabel does.
BitmapFont* BitmapFontCache::fontForFile(const std::string& fntFile) {
    if (fntFile.empty()) return nullptr;
    if (auto* font = m_fonts->objectForKeyAs<BitmapFont>(fntFile)) return font;
    std::string text;
    if (!FileUtils::getInstance()->getFileData(fntFile, text)) return nullptr;  // logged there
    // The hook is optional, and without it page names are resolved beside the font file. It is
    // asked at load time, so a cached font keeps the choice it was parsed with.
    bool verbatim = m_pageNamesVerbatim && m_pageNamesVerbatim();
    BitmapFont* font = BitmapFont::createWithText(text, fntFile, verbatim);
    if (font) m_fonts->setObject(font, fntFile);
    return font;
}

}  // namespace engine
