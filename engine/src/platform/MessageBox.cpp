// Recorded message boxes.
#include "engine/platform/MessageBox.h"

#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Records each message box in one process-wide list behind a mutex, to be read back or cleared
// later.
std::mutex& boxMutex() {
    static std::mutex m;
    return m;
}
std::vector<MessageBoxRecord>& boxes() {
    static std::vector<MessageBoxRecord> b;
    return b;
}
}  // namespace

void messageBox(const char* text, const char* title) {
    // A std::string cannot be built from a null pointer, so null becomes empty text.
    MessageBoxRecord r{text ? text : "", title ? title : ""};
    log("messageBox [%s] %s", r.title.c_str(), r.text.c_str());
    std::lock_guard<std::mutex> lock(boxMutex());
    boxes().push_back(std::move(r));
}

std::vector<MessageBoxRecord> messageBoxes() {
    std::lock_guard<std::mutex> lock(boxMutex());
    // The copy is made before the lock is released, so the caller can walk it while others add.
    return boxes();
}

void clearMessageBoxes() {
    std::lock_guard<std::mutex> lock(boxMutex());
    boxes().clear();
}

}  // namespace engine
