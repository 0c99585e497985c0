// The random-name store, read with libxml2 from memory in recovery mode.
#include "Entry/ZyRandNameHelper.h"

#include <stdlib.h>

#include "Global/Utils/ZyXml.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
// Fills two name lists from an XML document and joins one random entry of each into a name.
// ParseDisStrFile hands the file's bytes to ParseDisStrData, which sends the "Surnames" and
// "Subnames" elements under the root to addNames. Parsing has to come before GetRandName, which
// gives an empty string until both lists hold something.
void addNames(const xmlNode* list, std::vector<std::string>& names) {
    for (const xmlNode* c = list->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        std::string name;
        if (ZyXml::attribute(c, "Desp", name) && !name.empty()) names.push_back(name);
    }
}
}  // namespace

void ZyRandNameHelper::ParseDisStrFile() {
    std::string bytes;
    if (!engine::FileUtils::getInstance()->getFileData(kFileName, bytes) || !ParseDisStrData(bytes))
        engine::log("ZyRandNameHelper::ParseDisStrFile : Failed to read randomname.xml");
}

bool ZyRandNameHelper::ParseDisStrData(const std::string& bytes) {
    xmlDocPtr doc = ZyXml::readDocument(bytes, kFileName);
    if (!doc) return false;
    if (const xmlNode* root = ZyXml::rootElement(doc)) {
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (ZyXml::isElement(c, "Surnames"))
                addNames(c, m_surnames);
            else if (ZyXml::isElement(c, "Subnames"))
                addNames(c, m_subnames);
        }
    }
    // The names were copied into the lists, so nothing points into the tree any more.
    xmlFreeDoc(doc);
    return true;
}

std::string ZyRandNameHelper::GetRandName() const {
    // Also keeps the modulo below from dividing by zero.
    if (m_surnames.empty() || m_subnames.empty()) return std::string();
    // lrand48 is never negative.
    const std::string& surname = m_surnames[static_cast<size_t>(lrand48()) % m_surnames.size()];
    // A statement of its own fixes the order of the two draws; within one expression it would be
    // unspecified.
    const std::string& given = m_subnames[static_cast<size_t>(lrand48()) % m_subnames.size()];
    return surname + given;
}
