// JSON field readers; kinds and ranges are checked before JsonCpp's converters, which throw.
#include "Global/Utils/JsonReaders.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/base/Values.h"

namespace {

// Callers lend one stream for many reads. Emptying the text alone would leave the end and fail
// bits of the last read, and the next one would fail.
void resetStream(std::stringstream& ss) {
    ss.str(std::string());
    ss.clear();
    ss.flags(std::ios_base::skipws | std::ios_base::dec);
    ss.precision(6);
    ss.width(0);
    ss.fill(' ');
}

// A whole-number value that fits in an int (signed or unsigned kind).
bool fitsInt(const Json::Value& value) {
    // The kind is tested as well because isInt() also accepts a whole-valued real. An unsigned
    // 3000000000 fails isInt().
    return (value.type() == Json::intValue || value.type() == Json::uintValue) && value.isInt();
}

int truncateToInt(double d) {
    // Strictly inside (INT_MIN - 1, INT_MAX + 1): the truncated value is an int; NaN fails both.
    if (!(d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0))
        return 0;
    // Drops the fraction toward zero: -3.7 gives -3 and 2147483647.9 gives 2147483647. Converting
    // a value outside the range would be undefined.
    return static_cast<int>(d);
}

float narrowToFloat(double d) {
    // Written as a negated <=, so NaN gives 0 along with infinities and values too large for a
    // float.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return 0.0f;
    return static_cast<float>(d);
}

// A real whose integer part fits in an int, as it is; 0 otherwise (NaN included).
double inIntRange(double d) {
    if (!(d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0))
        return 0;
    return d;
}

// Reads the number a text starts with, after any spaces: as an int, "12abc" gives 12 and "abc"
// gives 0. An int out of range leaves the nearest limit in `n`, which the fail test turns into 0.
template <class T>
T readLeading(std::stringstream& ss, const std::string& text) {
    resetStream(ss);
    ss << text;
    T n = 0;
    ss >> n;
    if (ss.fail()) n = 0;  // no number, or one out of range
    resetStream(ss);
    return n;
}

}  // namespace

// Booleans, null, arrays and objects give 0, as do integers outside int.
int convertValueToInt(std::stringstream& ss, const Json::Value& value) {
    resetStream(ss);
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue: return fitsInt(value) ? value.asInt() : 0;
    case Json::realValue: return truncateToInt(value.asDouble());
    case Json::stringValue: return readLeading<int>(ss, value.asString());
    default: return 0;
    }
}

float convertValueToFloat(std::stringstream& ss, const Json::Value& value) {
    resetStream(ss);
    switch (value.type()) {
    case Json::stringValue: return readLeading<float>(ss, value.asString());
    case Json::realValue: return narrowToFloat(value.asDouble());
    case Json::intValue:
    // A float holds whole numbers exactly only up to 16777216; 16777217 becomes 16777216.
    case Json::uintValue: return fitsInt(value) ? static_cast<float>(value.asInt()) : 0.0f;
    default: return 0.0f;
    }
}

double convertValueToDouble(std::stringstream& ss, const Json::Value& value) {
    resetStream(ss);
    switch (value.type()) {
    // The int range applies to doubles too, but the fraction stays: "2.5" gives 2.5, "3000000000"
    // gives 0.
    case Json::stringValue: return inIntRange(readLeading<double>(ss, value.asString()));
    case Json::realValue: return inIntRange(value.asDouble());
    case Json::intValue:
    case Json::uintValue: return fitsInt(value) ? static_cast<double>(value.asInt()) : 0.0;
    default: return 0.0;
    }
}

float convertValueToPercent(std::stringstream& ss, const Json::Value& value) {
    // Goes through int first, so a fraction is lost before the division: 150 gives 1.5, 12.9 gives
    // 0.12.
    return static_cast<float>(convertValueToInt(ss, value) / 100.0);
}

// Null marks a boolean, array, object or integer outside int, so callers must test for it; a JSON
// null gives an empty text instead.
engine::String* convertValueToStr(std::stringstream& ss, const Json::Value& value) {
    resetStream(ss);
    switch (value.type()) {
    case Json::stringValue: return engine::String::create(value.asString());
    case Json::nullValue: return engine::String::create(std::string());
    case Json::intValue:
    case Json::uintValue:
        return fitsInt(value) ? engine::String::create(std::to_string(value.asInt())) : nullptr;
    case Json::realValue: {
        // The reset set precision 6, so 0.5 reads "0.5" but 1234567.0 reads "1.23457e+06".
        ss << value.asDouble();
        std::string text = ss.str();
        resetStream(ss);
        return engine::String::create(text);
    }
    default: return nullptr;
    }
}

int convertToInt(std::stringstream& ss, const std::string& text) {
    return readLeading<int>(ss, text);
}
