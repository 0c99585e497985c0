// Fuzzes the display-string table: an XML document read into it, then texts of ids it may hold
// filled through the checked formatter.
// Seeds: data
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/CGameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzRig();
    CGameData* table = CGameData::sharedInstance();
    table->ClearDisStr();
    if (table->ParseDisStrData(std::string(reinterpret_cast<const char*>(data), size))) {
        for (int id : {0, 1, 256, 258, 278, -1, 2147483647}) {
            if (!table->GetDisStr(id)) abort();
            ZyFormatDisStr(id, 3);
            ZyFormatDisStr(id, "hero");
        }
    }
    return 0;
}
