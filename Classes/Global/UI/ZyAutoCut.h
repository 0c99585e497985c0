// The labels' line cutter: a text cut into the lines a label needs to stay within a width.
#pragma once

#include <string>
#include <vector>

// Appends the lines a label of that font and size needs to stay within `width` points: lines
// also end at a line feed or at the two characters backslash and n.
void ZyAutoCut(const std::string& text, const char* fontName, int fontSize, int width,
               std::vector<std::string>& lines);
