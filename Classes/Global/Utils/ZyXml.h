// Reading game XML files with libxml2 the safe way: recovering parse from memory, no network, no
// DTD, entities kept as references, and attribute values read from their own nodes.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace ZyXml {

// The document of UTF-8 bytes, or null when they give none (or are too long for libxml2). The
// caller frees it with xmlFreeDoc.
xmlDocPtr readDocument(const std::string& bytes, const char* name);
// The root element, or null.
const xmlNode* rootElement(const xmlDoc* doc);
// An element whose name is `name`.
bool isElement(const xmlNode* node, const char* name);
// The attribute's value, never expanded through the document's entity table (an entity
// reference stays as written); false when the element has no such attribute.
bool attribute(const xmlNode* node, const char* name, std::string& out);
// The attribute's value, or "" without it.
std::string attribute(const xmlNode* node, const char* name);

}  // namespace ZyXml
