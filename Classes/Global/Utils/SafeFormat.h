// The one formatter for display-string formats: the text's conversions are checked against the
// arguments actually passed, so a replaced "disstr.xml" cannot turn a format into memory access.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

namespace engine {
class String;
}

namespace zyformat {

enum class Kind { Integer, Unsigned, Real, Text, Pointer };

struct Arg {
    Kind kind;
    long long integer = 0;
    unsigned long long unsignedInteger = 0;
    double real = 0;
    const char* text = nullptr;
    const void* pointer = nullptr;
};

template <class T,
          std::enable_if_t<std::is_integral<T>::value && std::is_signed<T>::value, int> = 0>
Arg makeArg(T v) {
    Arg a{Kind::Integer};
    a.integer = v;
    return a;
}
template <class T,
          std::enable_if_t<std::is_integral<T>::value && !std::is_signed<T>::value, int> = 0>
Arg makeArg(T v) {
    Arg a{Kind::Unsigned};
    a.unsignedInteger = v;
    return a;
}
template <class T, std::enable_if_t<std::is_enum<T>::value, int> = 0>
Arg makeArg(T v) {
    return makeArg(static_cast<std::underlying_type_t<T>>(v));
}
template <class T, std::enable_if_t<std::is_floating_point<T>::value, int> = 0>
Arg makeArg(T v) {
    Arg a{Kind::Real};
    a.real = static_cast<double>(v);
    return a;
}
// Texts: a null text prints as "".
Arg makeArg(const char* text);
Arg makeArg(const std::string& text);
Arg makeArg(const engine::String* text);
// Any other pointer, for %p only.
Arg makeArg(const void* pointer);

// Fills the format; false, leaving `out` unspecified, when a conversion does not match its
// argument's kind, the counts differ, the format asks for %n, positional or wide arguments or a
// width or precision above 4096, or is cut short.
bool format(const char* fmt, const Arg* args, std::size_t count, std::string& out);

// The formatted text, or on a mismatch the format as it stands, logged once per format text (its
// first kMaxReportedLength bytes) while the formats reported are remembered: at most
// kMaxReportedFormats of them, after which the record starts again.
std::string formatOrVerbatim(const char* fmt, const Arg* args, std::size_t count);
constexpr std::size_t kMaxReportedFormats = 1024;
constexpr std::size_t kMaxReportedLength = 200;
// How many format texts are remembered as reported.
std::size_t reportsRemembered();

}  // namespace zyformat

// Fills a display-string format: ZySafeFormat(GetDisStr(258), minutes). Integers (any width,
// enums, bool, char), reals, texts (C strings, std::string, engine::String) and pointers are taken;
// each conversion's kind must match: %d %i %u %o %x %X %c an integer, %e %f %g %a a real, %s a
// text, %p a pointer; length modifiers are honoured by converting the argument to that type.
template <class... Args>
std::string ZySafeFormat(const char* fmt, const Args&... args) {
    const zyformat::Arg packed[sizeof...(Args) + 1] = {zyformat::makeArg(args)...,
                                                       zyformat::Arg{zyformat::Kind::Integer}};
    return zyformat::formatOrVerbatim(fmt, packed, sizeof...(Args));
}
