// Fuzzes the random-name list: an XML document read into the name store, then names drawn.
// Seeds: fuzz/corpus/random_names
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "Entry/ZyRandNameHelper.h"
#include "FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzRig();
    // A fresh store per input: the store only ever appends.
    ZyRandNameHelper::purgeInstance();
    ZyRandNameHelper* names = ZyRandNameHelper::sharedInstance();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!names->ParseDisStrData(bytes)) {
        if (!names->getSurnames().empty() || !names->getSubnames().empty()) abort();
        return 0;
    }
    // Every name kept is a non-empty value; no more of them than the bytes could spell.
    for (const auto* list : {&names->getSurnames(), &names->getSubnames()}) {
        if (list->size() > size) abort();
        for (const std::string& name : *list)
            if (name.empty()) abort();
    }
    srand48(static_cast<long>(size));
    const std::string drawn = names->GetRandName();
    if (names->getSurnames().empty() || names->getSubnames().empty()) {
        if (!drawn.empty()) abort();
        return 0;
    }
    bool fromLists = false;
    for (const std::string& surname : names->getSurnames())
        if (drawn.compare(0, surname.size(), surname) == 0) fromLists = true;
    if (!fromLists) abort();
    return 0;
}
