// String utilities shared across the program: trimming, UTF-8 stepping, display width, search at
// character starts, and the hexadecimal reader (the labels' line cutter is the UI kit's ZyAutoCut).
#pragma once

#include <string>
#include <vector>

class StringUtil {
public:
    // Removes spaces, tabs and carriage returns (not line feeds) from the chosen ends.
    static std::string& trim(std::string& s, bool left = true, bool right = true);
    // The start of the character after the one at `p`, by its lead byte; a continuation byte skips
    // to the next byte that is not one. Never moves past the terminating zero.
    static const char* CharNext(const char* p);
    // Half-width units: 1 per single-byte character, 2 per multi-byte one; 0 for null or "".
    static int getStringWidth(const char* text);
    // Byte position of the first match of `pattern` at or after `start`, trying character starts
    // only; -1 when start is outside the string or nothing matches.
    static int FindChar(const std::string& s, const char* pattern, int start);
    // The C library's atoi reading (blanks, a sign, digits), saturated at the int range instead of
    // overflowing; 0 for null.
    static int toInt(const char* text);
};

// A hexadecimal number after a lower-case "0x" (spaces ignored, other characters count as 0);
// without "0x" the text's decimal value.
unsigned int HexStringToWord(const char* text);
// Display texts are UTF-8 already: a copy of the text.
std::string ANSIToUTF8(const char* text);
