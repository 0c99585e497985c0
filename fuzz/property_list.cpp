// Fuzzes the property-list reader and writer: any bytes read without a crash, and what is read
// writes out, reads back and writes out again to the same text.
// Seeds: tests/data/engine/particles tests/data/engine/sheets
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "engine/base/Object.h"
#include "engine/platform/PropertyList.h"

using engine::PropertyList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::test::Rig& rig = fuzzRig();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::Object* root = PropertyList::read(bytes, "fuzz.plist");
    std::string once, twice;
    // The writer may refuse what it cannot carry (a text that is no UTF-8); then nothing to
    // compare.
    if (root && PropertyList::write(root, once)) {
        engine::Object* again = PropertyList::read(once, "again.plist");
        if (!again || !PropertyList::write(again, twice) || twice != once) abort();
    }
    rig.stepFrames(1);  // drains what was read
    return 0;
}
