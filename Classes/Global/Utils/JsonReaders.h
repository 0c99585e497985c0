// Readers that take a number or a text out of a JSON field whatever JSON kind the server used.
#pragma once

#include <json/value.h>

#include <sstream>
#include <string>

namespace engine {
class String;
}

// Each reader takes a caller-owned stream as scratch and leaves it empty, with its error state and
// formatting reset, so one stream serves a whole answer. None of them throws.
//
// Numbers are taken when they fit in 32 bits: a whole number outside -2^31..2^31-1 (whatever kind
// JsonCpp gave it), a real whose integer part is outside that range, and a text whose leading
// number is, all read as 0 (no object for convertValueToStr).

// Integers as they are, reals truncated toward zero, texts by their leading decimal number;
// null, booleans, arrays and objects give 0.
int convertValueToInt(std::stringstream& ss, const Json::Value& value);
// Texts by their leading number, reals narrowed, integers converted; all else gives 0.
float convertValueToFloat(std::stringstream& ss, const Json::Value& value);
// As convertValueToFloat without the narrowing: a price of 0.29 stays 0.29, not 0.28999999.
double convertValueToDouble(std::stringstream& ss, const Json::Value& value);
// convertValueToInt / 100: a field of 35 gives 0.35.
float convertValueToPercent(std::stringstream& ss, const Json::Value& value);
// An autoreleased text: a text as it is, null as "", an integer in decimal, a real with six
// significant digits; booleans, arrays, objects and out-of-range integers give null.
engine::String* convertValueToStr(std::stringstream& ss, const Json::Value& value);
// The text's leading decimal number (blanks skipped), 0 when there is none or it does not fit.
int convertToInt(std::stringstream& ss, const std::string& text);
