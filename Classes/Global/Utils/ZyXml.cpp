// Safe libxml2 reading shared by the game's XML files.
#include "Global/Utils/ZyXml.h"

#include <libxml/parser.h>

#include <climits>
#include <cstring>

namespace {
// Without NOENT entities stay references; without DTDLOAD no external subset is read; NONET keeps
// the parser off the network. Errors are not printed: callers log a failed file once.
constexpr int kParseOptions =
    XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
}  // namespace

namespace ZyXml {

xmlDocPtr readDocument(const std::string& bytes, const char* name) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    xmlInitParser();
    return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), name, "utf-8",
                         kParseOptions);
}

const xmlNode* rootElement(const xmlDoc* doc) {
    return doc ? xmlDocGetRootElement(const_cast<xmlDoc*>(doc)) : nullptr;
}

bool isElement(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->name &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool attribute(const xmlNode* node, const char* name, std::string& out) {
    for (const xmlAttr* a = node ? node->properties : nullptr; a; a = a->next) {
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

std::string attribute(const xmlNode* node, const char* name) {
    std::string out;
    attribute(node, name, out);
    return out;
}

}  // namespace ZyXml
