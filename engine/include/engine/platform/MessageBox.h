// Message boxes: recorded and logged, never blocking.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct MessageBoxRecord {
    std::string text;
    std::string title;
};

void messageBox(const char* text, const char* title);
std::vector<MessageBoxRecord> messageBoxes();
void clearMessageBoxes();

}  // namespace engine
