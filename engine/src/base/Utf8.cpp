// UTF-8 decoding.
#include "base/Utf8.h"

namespace engine {
namespace utf8 {

// Takes the sequence length from the lead byte, gathers six bits from each continuation byte and
// then checks the value's range. A failure at any stage discards the partial value.
uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80         ? 1
                            : (c >> 5) == 6  ? 2
                            : (c >> 4) == 14 ? 3
                            : (c >> 3) == 30 ? 4
                                             : 0;
    bool ok = len > 0 && i + len <= s.size();
    uint32_t cp = 0;
    if (ok) {
        cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        // E2 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
        for (std::size_t k = 1; k < len && ok; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // The smallest value that needs each length: C0 80 decodes to 0, below 0x80, so it is
        // refused.
        static const uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kShortest[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (!ok) {
        ++i;
        return kReplacementCharacter;
    }
    i += len;
    return cp;
}

}  // namespace utf8
}  // namespace engine
