// String utilities.
#include "Global/Utils/StringUtil.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Trims, steps through, measures and searches UTF-8 byte strings, and reads decimal or hexadecimal
// numbers from text. CharNext is the base of the stepping: getStringWidth uses it directly and
// FindChar through stepAt, so both agree on where characters start. The functions keep no state
// between calls.
bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Byte length of the character at `pos`, at least 1 even on an embedded zero.
std::size_t stepAt(const std::string& s, std::size_t pos) {
    const char* p = s.c_str() + pos;
    std::size_t n = static_cast<std::size_t>(StringUtil::CharNext(p) - p);
    // CharNext stays put on a zero byte, which would keep FindChar looping forever on an embedded
    // zero.
    return n ? n : 1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

}  // namespace

std::string& StringUtil::trim(std::string& s, bool left, bool right) {
    if (right) {
        // The right end goes first, so the erase at the front has fewer bytes to move; a text of
        // blanks only is already empty after this step.
        std::size_t end = s.size();
        while (end > 0 && isTrimmed(s[end - 1])) --end;
        s.erase(end);
    }
    if (left) {
        std::size_t start = 0;
        while (start < s.size() && isTrimmed(s[start])) ++start;
        s.erase(0, start);
    }
    return s;
}

const char* StringUtil::CharNext(const char* p) {
    if (!p || !*p) return p;
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
    auto b = static_cast<unsigned char>(*p);
    if (b >= 0x80 && b <= 0xBF) {
        do {
            ++p;
        } while (static_cast<unsigned char>(*p) >= 0x80 && static_cast<unsigned char>(*p) <= 0xBF);
        return p;
    }
    int n = 1;
    if (b >= 0xFC && b <= 0xFD)
        n = 6;
    else if (b >= 0xF8 && b <= 0xFB)
        n = 5;
    else if (b >= 0xF0 && b <= 0xF7)
        n = 4;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3;
    else if (b >= 0xC0 && b <= 0xDF)
        n = 2;
    // Stops at the terminating zero, so a three-byte lead followed by a single byte at the end
    // moves 2, not 3.
    for (int i = 0; i < n && *p; ++i) ++p;
    return p;
}

int StringUtil::getStringWidth(const char* text) {
    if (!text) return 0;
    int width = 0;
    for (const char* p = text; *p;) {
        const char* next = CharNext(p);
        // One ASCII letter followed by a three-byte character gives 1 + 2 = 3.
        width += next - p == 1 ? 1 : 2;
        p = next;
    }
    return width;
}

int StringUtil::FindChar(const std::string& s, const char* pattern, int start) {
    if (!pattern || start < 0 || static_cast<std::size_t>(start) >= s.size()) return -1;
    const std::size_t plen = std::strlen(pattern);
    for (std::size_t pos = static_cast<std::size_t>(start); pos < s.size(); pos += stepAt(s, pos)) {
        if (s.compare(pos, plen, pattern) == 0 && pos + plen <= s.size()) {
            return pos > static_cast<std::size_t>(INT_MAX) ? -1 : static_cast<int>(pos);
        }
    }
    return -1;
}

int StringUtil::toInt(const char* text) {
    if (!text) return 0;
    // strtol saturates at the range of long; where long is wider than int the tests below finish
    // the job, so "3000000000" gives 2147483647.
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

unsigned int HexStringToWord(const char* text) {
    if (!text) return 0;
    if (!std::strstr(text, "0x")) return static_cast<unsigned int>(StringUtil::toInt(text));
    unsigned int value = 0, power = 1;
    // Reads from the last digit back to the "x": "0x1F" adds 15 * 1, then 1 * 16, giving 31. After
    // eight digits `power` wraps to 0, so higher ones add nothing.
    for (std::size_t i = std::strlen(text); i-- > 0;) {
        char c = text[i];
        if (c == ' ') continue;
        if (c == 'x' || c == 'X') break;
        value += static_cast<unsigned int>(hexDigit(c)) * power;
        power *= 16u;
    }
    return value;
}

std::string ANSIToUTF8(const char* text) { return text ? std::string(text) : std::string(); }
