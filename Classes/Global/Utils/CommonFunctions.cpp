// Shared free functions.
#include "Global/Utils/CommonFunctions.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Global/Data/CGameData.h"
#include "Global/Utils/StringUtil.h"
#include "Global/Utils/ZyNumbers.h"
#include "Platform/MD5.h"
#include "engine/base/Values.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"

// Gathers helpers that turn raw input into text or a decision: file names per role, time texts, a
// version comparison, URL encoding and a password digest. Input that does not fit is answered with
// an empty text, a null or 0 rather than an error, so callers must check the result. The two time
// functions share one routine that picks the unit, and both URL encoders share one loop. The
// digest clears its working strings before it returns.
std::string getDocumentPath() { return engine::FileUtils::getInstance()->getWritablePath(); }

bool isPlainRoleId(const std::string& roleId) {
    static const std::size_t kMaxRoleIdLength = 20;
    if (roleId.empty() || roleId.size() > kMaxRoleIdLength) return false;
    // Compared with '0' and '9' directly, so neither the locale nor a negative char matters.
    for (char c : roleId)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string roleFilePath(const std::string& before, const std::string& roleId,
                         const std::string& after) {
    const std::string document = getDocumentPath();
    if (document.empty() || !isPlainRoleId(roleId)) return std::string();
    return document + before + roleId + after;
}

namespace {

// Display string `id` filled with one integer, through the checked formatter.
engine::String* timeText(int id, int64_t value) {
    return engine::String::create(ZyFormatDisStr(id, ZyClampToInt(value)));
}

// `firstId` is the first of four consecutive display strings: seconds, minutes, hours, days.
// Division drops the remainder: with firstId 257, 3599 seconds give string 258 with 59, and 7200
// give string 259 with 2. A negative value goes straight to days, so -100000 gives -1 and -5 gives
// 0.
engine::String* durationText(int64_t seconds, int firstId) {
    if (seconds < 0) return timeText(firstId + 3, seconds / 86400);
    if (seconds < 60) return timeText(firstId, seconds);
    if (seconds < 3600) return timeText(firstId + 1, seconds / 60);
    if (seconds < 86400) return timeText(firstId + 2, seconds / 3600);
    return timeText(firstId + 3, seconds / 86400);
}

int readNumber(const char* begin, const char* end) {
    return StringUtil::toInt(std::string(begin, end).c_str());
}

// The first three numbers of a dotted version; false without two dots.
bool versionNumbers(const char* text, int out[3]) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    const char* dot1 = std::strchr(text, '.');
    if (!dot1) return false;
    const char* dot2 = std::strchr(dot1 + 1, '.');
    if (!dot2) return false;
    out[0] = readNumber(text, dot1);
    out[1] = readNumber(dot1 + 1, dot2);
    const char* third = dot2 + 1;
    const char* stop = third;
    while (stop < end && *stop >= '0' && *stop <= '9') ++stop;
    out[2] = readNumber(third, stop);
    return true;
}

void wipe(std::string& s) {
    // Writes through a volatile pointer are not optimised away, as plain writes to a string about
    // to be cleared could be. The zeroing must come before clear(), which sets the size to 0.
    volatile char* p = s.empty() ? nullptr : &s[0];
    for (std::size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

}  // namespace

engine::String* compTime(const int64_t& epochSeconds) {
    int64_t now = engine::Clock::getInstance()->wallSeconds();
    // Future times leave here, so durationText gets no negative value from this function.
    if (epochSeconds > now) return timeText(256, 0);
    // A time near the start of the range would overflow the difference: it clamps.
    int64_t ago = 0;
    if (__builtin_sub_overflow(now, epochSeconds, &ago)) ago = INT64_MAX;
    return durationText(ago, 257);
}

engine::String* transformTime(const int64_t& seconds) { return durationText(seconds, 261); }

int checkVersionUpdate(const char* clientVersion, const char* serverVersion) {
    int client[3], server[3];
    if (!versionNumbers(clientVersion, client) || !versionNumbers(serverVersion, server)) return 0;
    // The first number that differs decides: client "1.2.9" against server "1.3.0" gives 1, and
    // "2.0.0" against "1.9.9" gives 0.
    for (int i = 0; i < 3; ++i) {
        if (client[i] != server[i]) return client[i] < server[i] ? 1 : 0;
    }
    return 0;
}

std::string urlEncode(const char* bytes, std::size_t length) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    if (!bytes) return out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Unsigned, because a byte of 0x80 or more could be a negative char, and its shifted value
        // would index kHex out of bounds.
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: '/' is 0x2F, so "a b/" becomes "a+b%2F".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

char* php_url_encode(const char* bytes, std::size_t length, std::size_t* outLength) {
    if (outLength) *outLength = 0;
    // The bound keeps 3 * length + 1 within size_t. Null bytes with length 0 pass and give an
    // allocated empty text.
    if ((!bytes && length) || length > (SIZE_MAX - 1) / 3) return nullptr;
    char* out = static_cast<char*>(std::malloc(3 * length + 1));
    if (!out) return nullptr;
    std::size_t n = 0;
    if (bytes) {
        std::string encoded = urlEncode(bytes, length);
        n = encoded.size();
        std::memcpy(out, encoded.data(), n);
    }
    out[n] = '\0';
    if (outLength) *outLength = n;
    return out;
}

engine::String* encodePwd(const char* password, const char* account) {
    if (!password) return nullptr;
    if (!*password) return engine::String::create(std::string());
    const std::size_t plen = std::strlen(password);
    const std::size_t alen = account ? std::strlen(account) : 0;
    std::string mixed;
    // Room for the full 255 characters up front, so appending never moves the buffer and leaves
    // behind a copy that wipe cannot reach.
    mixed.reserve(255);
    std::size_t a = 0, p = 0;
    bool fromAccount = alen > 0;
    // Takes characters in turn, account first, and once one side runs out the rest of the other
    // follows: account "ab" with password "1234" gives "a1b234". Anything past 255 characters is
    // left out.
    while (mixed.size() < 255 && (a < alen || p < plen)) {
        if (fromAccount) {
            mixed += account[a++];
            fromAccount = p >= plen;
        } else {
            mixed += password[p++];
            fromAccount = a < alen;
        }
    }
    // Each hash is taken over the text of the one before, not over its raw bytes.
    std::string h0 = MD5String(mixed.c_str());
    std::string h1 = MD5String(h0.c_str());
    std::string h2 = MD5String(h1.c_str());
    std::string h3 = MD5String(h2.c_str());
    std::string digest(128, '0');
    for (std::size_t i = 0; i < 32; ++i) {
        // Character i of the four hashes fills places 4i to 4i + 3, in the order h3, h1, h0, h2; i
        // = 31 ends at place 127.
        digest[4 * i] = h3[i];
        digest[4 * i + 1] = h1[i];
        digest[4 * i + 2] = h0[i];
        digest[4 * i + 3] = h2[i];
    }
    // Must be made before the loop below zeroes `digest`.
    engine::String* result = engine::String::create(digest);
    // The mixed text holds the password in the clear; no copy of it or its hashes outlives the
    // call.
    for (std::string* s : {&mixed, &h0, &h1, &h2, &h3, &digest}) wipe(*s);
    return result;
}
