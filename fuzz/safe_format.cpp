// Fuzzes the checked formatter: the first byte picks the arguments, the rest is the format. No
// format may crash it, and one it accepts (without length modifiers, which it honours by
// converting) must print exactly what printf prints for the same arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Utils/SafeFormat.h"

namespace {
template <class... Args>
void check(const std::string& fmt, const Args&... args) {
    const zyformat::Arg packed[sizeof...(Args) + 1] = {zyformat::makeArg(args)...,
                                                       zyformat::Arg{zyformat::Kind::Integer}};
    std::string out;
    const bool ok = zyformat::format(fmt.c_str(), packed, sizeof...(Args), out);
    if (ZySafeFormat(fmt.c_str(), args...) != (ok ? out : fmt)) abort();
    if (!ok || fmt.find_first_of("hljztLq") != std::string::npos) return;
    char buf[9000];
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#pragma clang diagnostic ignored "-Wformat-security"
    const int n = std::snprintf(buf, sizeof buf, fmt.c_str(), args...);
#pragma clang diagnostic pop
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buf) return;
    if (out != std::string(buf, static_cast<std::size_t>(n))) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzRig();
    // A C string: the formatter sees the text up to its first NUL, as printf does.
    const std::string fmt = std::string(reinterpret_cast<const char*>(data) + 1, size - 1).c_str();
    switch (data[0] % 6) {
    case 0: check(fmt); break;
    case 1: check(fmt, -42); break;
    case 2: check(fmt, 3.25); break;
    case 3: check(fmt, "text"); break;
    case 4: check(fmt, 7, 12); break;
    default: check(fmt, 5, -1.5e10, "two words", 255u); break;
    }
    return 0;
}
