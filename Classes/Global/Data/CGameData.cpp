// Display strings, parsed with libxml2 from memory: no network, no DTD, entities left unexpanded.
#include "Global/Data/CGameData.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Global/Utils/StringUtil.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace {

// Without NOENT entities stay references; without DTDLOAD no external subset is read; NONET keeps
// the parser off the network. Errors are not printed; a failed parse is logged by the caller.
constexpr int kParseOptions =
    XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

bool named(const xmlNode* node, const char* name) {
    return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// An attribute's value from its own nodes, never through the document's entity table (which is
// what xmlGetProp does and what a nested-entity document blows up in): an entity reference is
// kept as written.
bool attribute(const xmlNode* node, const char* name, std::string& out) {
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        if (a->type != XML_ATTRIBUTE_NODE || !a->name ||
            std::strcmp(reinterpret_cast<const char*>(a->name), name) != 0)
            continue;
        out.clear();
        for (const xmlNode* c = a->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE && c->content) {
                out += reinterpret_cast<const char*>(c->content);
            } else if (c->type == XML_ENTITY_REF_NODE && c->name) {
                out += '&';
                out += reinterpret_cast<const char*>(c->name);
                out += ';';
            }
        }
        return true;
    }
    return false;
}

}  // namespace

void CGameData::ParseDisStrFile() {
    m_fileName = "disstr.xml";
    std::string bytes;
    if (!engine::FileUtils::getInstance()->getFileData(m_fileName, bytes) ||
        !ParseDisStrData(bytes))
        engine::log("CGameData::ParseDisStrFile : Failed to read disstr.xml");
}

bool CGameData::ParseDisStrData(const std::string& bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    xmlInitParser();
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "disstr.xml",
                                  "utf-8", kParseOptions);
    if (!doc) return false;
    // A document without a root element (the recovering parser gives one for text that holds no
    // element) adds nothing.
    if (const xmlNode* root = xmlDocGetRootElement(doc)) {
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || !named(c, "Str")) continue;
            std::string id, text;
            attribute(c, "ID", id);
            attribute(c, "Desp", text);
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
