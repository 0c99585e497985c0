// The checked formatter: each conversion is rebuilt on its own and given exactly the type it names.
#include "Global/Utils/SafeFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

namespace zyformat {

// Formats printf-style text without handing the caller's whole format to snprintf. makeArg packs
// each value with a Kind tag; format walks the text, rebuilds each conversion as a small spec of
// its own, checks it against the next argument's kind and has emit print it. formatOrVerbatim
// falls back to the raw text on a mismatch and logs it through a mutex-guarded record of hashes.
// An Arg holds only a pointer to its text, so the packed values must outlive the call.
Arg makeArg(const char* text) {
    Arg a{Kind::Text};
    a.text = text ? text : "";
    return a;
}
Arg makeArg(const std::string& text) { return makeArg(text.c_str()); }
Arg makeArg(const engine::String* text) { return makeArg(text ? text->getCString() : ""); }
Arg makeArg(const void* pointer) {
    Arg a{Kind::Pointer};
    a.pointer = pointer;
    return a;
}

namespace {

// Bounds widths and precisions, given as digits or through "*", so a format cannot demand an
// enormous padded string.
constexpr long kMaxField = 4096;

template <class T>
bool emit(std::string& out, const std::string& spec, T value) {
    // The first pass only measures; a negative result is an encoding or format error and leaves
    // `out` untouched.
    int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n < 0) return false;
    std::size_t at = out.size();
    // The extra byte is room for the zero snprintf writes, cut off again below: "%03d" with 7
    // measures 3, grows the text by 4 and leaves it 3 longer.
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::snprintf(&out[at], static_cast<std::size_t>(n) + 1, spec.c_str(), value);
    out.resize(at + static_cast<std::size_t>(n));
    return true;
}

bool isInteger(const Arg& a) { return a.kind == Kind::Integer || a.kind == Kind::Unsigned; }
long long asSigned(const Arg& a) {
    return a.kind == Kind::Integer ? a.integer : static_cast<long long>(a.unsignedInteger);
}
unsigned long long asUnsigned(const Arg& a) {
    return a.kind == Kind::Unsigned ? a.unsignedInteger
                                    : static_cast<unsigned long long>(a.integer);
}

// Reads a width or precision: digits, or "*" taking an int argument; `has` tells whether one
// was given. A negative "*" width means left-justified, a negative "*" precision none at all.
bool readField(const char*& p, const Arg* args, std::size_t count, std::size_t& next, bool& has,
               long& value) {
    has = false;
    value = 0;
    if (*p == '*') {
        ++p;
        // A "*" takes its value from the same argument sequence and moves `next` on, so "%*d" with
        // 5 and 42 prints 42 in a field of 5.
        if (next >= count || !isInteger(args[next])) return false;
        long long v = asSigned(args[next++]);
        if (v > kMaxField || v < -kMaxField) return false;
        has = true;
        value = static_cast<long>(v);
        return true;
    }
    while (*p >= '0' && *p <= '9') {
        has = true;
        value = value * 10 + (*p++ - '0');
        // Tested after each digit, so `value` never gets past 40969 and cannot overflow however
        // many digits follow.
        if (value > kMaxField) return false;
    }
    return true;
}

// The order must match kTexts in lengthText, which is indexed by the enumerator's value.
enum class Length { None, hh, h, l, ll, j, z, t, L };

Length readLength(const char*& p) {
    switch (*p) {
    case 'h':
        ++p;
        if (*p == 'h') {
            ++p;
            return Length::hh;
        }
        return Length::h;
    case 'l':
        ++p;
        if (*p == 'l') {
            ++p;
            return Length::ll;
        }
        return Length::l;
    case 'j': ++p; return Length::j;
    case 'z': ++p; return Length::z;
    case 't': ++p; return Length::t;
    case 'L': ++p; return Length::L;
    default: return Length::None;
    }
}

const char* lengthText(Length l) {
    static const char* const kTexts[] = {"", "hh", "h", "l", "ll", "j", "z", "t", "L"};
    return kTexts[static_cast<int>(l)];
}

bool emitSigned(std::string& out, const std::string& spec, Length l, long long v) {
    switch (l) {
    // Variadic calls promote char and short to int, so these three share one type; snprintf
    // narrows the value itself by the modifier kept in the spec.
    case Length::None:
    case Length::hh:
    case Length::h: return emit(out, spec, static_cast<int>(v));
    case Length::l: return emit(out, spec, static_cast<long>(v));
    case Length::ll: return emit(out, spec, v);
    case Length::j: return emit(out, spec, static_cast<intmax_t>(v));
    case Length::z: return emit(out, spec, static_cast<std::make_signed_t<std::size_t>>(v));
    case Length::t: return emit(out, spec, static_cast<std::ptrdiff_t>(v));
    default: return false;
    }
}

bool emitUnsigned(std::string& out, const std::string& spec, Length l, unsigned long long v) {
    switch (l) {
    case Length::None:
    case Length::hh:
    case Length::h: return emit(out, spec, static_cast<unsigned>(v));
    case Length::l: return emit(out, spec, static_cast<unsigned long>(v));
    case Length::ll: return emit(out, spec, v);
    case Length::j: return emit(out, spec, static_cast<uintmax_t>(v));
    case Length::z: return emit(out, spec, static_cast<std::size_t>(v));
    case Length::t: return emit(out, spec, static_cast<std::make_unsigned_t<std::ptrdiff_t>>(v));
    default: return false;
    }
}

// A function-local static is built on first use, so the mutex is ready even for a call made during
// static initialization.
std::mutex& reportedMutex() {
    static std::mutex m;
    return m;
}
// Hashes of the texts reported so far, a bounded number: a stream of distinct formats (a replaced
// strings file, a server text) would otherwise keep every one for the life of the process. Past
// the bound the record starts again, so a text may then be reported once more.
std::unordered_set<std::size_t>* g_reported = nullptr;

// True the first time a format text is reported since the record last started.
bool firstReport(const char* fmt) {
    std::lock_guard<std::mutex> lock(reportedMutex());
    if (!g_reported) {
        g_reported = new std::unordered_set<std::size_t>();
        // Registered anew with each new set, because the purge deletes the old one. The callback
        // takes the mutex held here, which is not recursive, so it must not run before firstReport
        // returns.
        engine::registerPurge([] {
            std::lock_guard<std::mutex> purgeLock(reportedMutex());
            delete g_reported;
            g_reported = nullptr;
        });
    }
    // Cleared before the insert, so the set never holds more than kMaxReportedFormats entries.
    if (g_reported->size() >= kMaxReportedFormats) g_reported->clear();
    // Only hashes are compared: a text whose hash equals a remembered one counts as already
    // reported.
    return g_reported->insert(std::hash<std::string_view>()(fmt)).second;
}

}  // namespace

// `next` counts the arguments used by conversions and "*" fields alike; it is checked before each
// use and must equal `count` at the end.
bool format(const char* fmt, const Arg* args, std::size_t count, std::string& out) {
    out.clear();
    // A null format matches only an empty argument list and then gives an empty text.
    if (!fmt) return count == 0;
    std::size_t next = 0;
    for (const char* p = fmt; *p;) {
        if (*p != '%') {
            const char* q = std::strchr(p, '%');
            std::size_t n = q ? static_cast<std::size_t>(q - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // In the flag loop below the test for the end of the text must come first: strchr also
        // finds the terminating zero, so without it the loop would run past the end.
        std::string spec = "%";
        while (*p && std::strchr("-+ #0", *p)) spec += *p++;
        bool hasWidth = false, hasPrecision = false;
        long width = 0, precision = 0;
        if (!readField(p, args, count, next, hasWidth, width)) return false;
        // A "*" is replaced by its digits, so snprintf needs just the one value. A width of -5
        // turns "%*d" into "%-5d", which snprintf reads as the left-justify flag and width 5.
        if (hasWidth) spec += std::to_string(width);
        if (*p == '.') {
            ++p;
            if (!readField(p, args, count, next, hasPrecision, precision)) return false;
            // "%.f" is precision 0; a negative "*" precision is none.
            if (!hasPrecision)
                spec += ".0";
            else if (precision >= 0)
                spec += "." + std::to_string(precision);
        }
        Length length = readLength(p);
        char conv = *p;
        // The text ends inside a conversion, as in "50%".
        if (!conv) return false;
        ++p;
        spec += lengthText(length);
        spec += conv;
        if (next >= count) return false;
        const Arg& a = args[next++];
        bool ok;
        switch (conv) {
        case 'd':
        case 'i':
            ok = isInteger(a) && length != Length::L && emitSigned(out, spec, length, asSigned(a));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            // Signed values are taken too and converted modulo the target type: -1 with "%x"
            // prints ffffffff where unsigned has 32 bits.
            ok = isInteger(a) && length != Length::L &&
                 emitUnsigned(out, spec, length, asUnsigned(a));
            break;
        // A char argument is packed as an integer and goes to snprintf as int, which "%c" expects;
        // "%lc" is refused because it would need a wide character.
        case 'c':
            ok = isInteger(a) && length == Length::None &&
                 emit(out, spec, static_cast<int>(asSigned(a)));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // The "l" modifier has no effect on real conversions, so it passes as plain double;
            // "L" makes snprintf read a long double, so the value must be widened to match.
            if (a.kind != Kind::Real)
                ok = false;
            else if (length == Length::L)
                ok = emit(out, spec, static_cast<long double>(a.real));
            else
                ok = (length == Length::None || length == Length::l) && emit(out, spec, a.real);
            break;
        case 's':
            ok = a.kind == Kind::Text && length == Length::None && emit(out, spec, a.text);
            break;
        case 'p':
            ok = a.kind == Kind::Pointer && length == Length::None && emit(out, spec, a.pointer);
            break;
        default:  // %n, positional "%1$d", unknown conversions
            ok = false;
        }
        if (!ok) return false;
    }
    // Leftover arguments are a mismatch too: "%d" with two arguments fails here, after `out` has
    // been filled.
    return next == count;
}

std::size_t reportsRemembered() {
    std::lock_guard<std::mutex> lock(reportedMutex());
    return g_reported ? g_reported->size() : 0;
}

std::string formatOrVerbatim(const char* fmt, const Arg* args, std::size_t count) {
    std::string out;
    if (format(fmt, args, count, out)) return out;
    if (firstReport(fmt ? fmt : "")) {
        // Only the start of a long text: the log keeps many lines.
        const std::string shown = std::string(fmt ? fmt : "").substr(0, kMaxReportedLength);
        // The text is passed as an argument and not as the log's format, so its own percent signs
        // are not read as conversions.
        engine::log("ZySafeFormat: \"%s%s\" does not match its %zu argument(s); shown unformatted",
                    shown.c_str(), fmt && std::strlen(fmt) > shown.size() ? "..." : "", count);
    }
    return fmt ? fmt : "";
}

}  // namespace zyformat
