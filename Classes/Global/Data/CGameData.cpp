// Display strings, parsed with libxml2 from memory: no network, no DTD, entities left unexpanded.
#include "Global/Data/CGameData.h"

#include <libxml/tree.h>

#include "Global/Utils/StringUtil.h"
#include "Global/Utils/ZyXml.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

void CGameData::ParseDisStrFile() {
    m_fileName = "disstr.xml";
    std::string bytes;
    if (!engine::FileUtils::getInstance()->getFileData(m_fileName, bytes) ||
        !ParseDisStrData(bytes))
        engine::log("CGameData::ParseDisStrFile : Failed to read disstr.xml");
}

bool CGameData::ParseDisStrData(const std::string& bytes) {
    xmlDocPtr doc = ZyXml::readDocument(bytes, "disstr.xml");
    if (!doc) return false;
    // A document without a root element (the recovering parser gives one for text that holds no
    // element) adds nothing.
    if (const xmlNode* root = ZyXml::rootElement(doc)) {
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (!ZyXml::isElement(c, "Str")) continue;
            const std::string id = ZyXml::attribute(c, "ID");
            const std::string text = ZyXml::attribute(c, "Desp");
            m_table[StringUtil::toInt(id.c_str())] = ANSIToUTF8(text.c_str());
        }
    }
    xmlFreeDoc(doc);
    return true;
}

void CGameData::ClearDisStr() { m_table.clear(); }

const char* CGameData::GetDisStr(Enum_Display_String id) const {
    auto it = m_table.find(id);
    return it == m_table.end() ? "" : it->second.c_str();
}
