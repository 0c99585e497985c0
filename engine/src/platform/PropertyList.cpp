// Property lists on libxml2: parsed from memory with the network, DTDs and entities off.
#include "engine/platform/PropertyList.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// No XML_PARSE_NOENT (entities stay references), no DTDLOAD/DTDATTR/DTDVALID (no external
// subset is fetched), NONET (nothing from the network); errors come back through the context.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// A null pointer counts as blank, which lets callers pass a node's content without a check of
// their own.
bool isBlank(const xmlChar* s) {
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    std::size_t e = s.find_last_not_of(" \t\r\n");
    // For " 42\n", b is 1 and e is 2, so two characters are kept: "42".
    return s.substr(b, e - b + 1);
}

bool named(const xmlNode* node, const char* name) {
    return xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Walks the parsed tree by recursion: value() picks the kind from the element's name, and
// dictionary() and array() call it again for their children. A null from any level is passed
// straight up, so one malformed element rejects the whole list, and `error` tells why.
class Reader {
public:
    std::string error;

    // Builds the boxed value of one element; null (with `error` set) when it is malformed.
    Object* value(const xmlNode* node) {
        if (named(node, "dict")) return dictionary(node);
        if (named(node, "array")) return array(node);
        if (named(node, "true") || named(node, "false")) {
            if (hasContent(node)) return fail("<true/> and <false/> take no content");
            return Boolean::create(named(node, "true"));
        }
        std::string content;
        if (!text(node, content)) return nullptr;
        // Data and date elements stay plain text: no base64 is decoded and no date is parsed. The
        // text is kept with its white space, while numbers are trimmed before parsing.
        if (named(node, "string") || named(node, "data") || named(node, "date"))
            return String::create(content);
        if (named(node, "integer")) return integer(trimmed(content));
        if (named(node, "real")) return real(trimmed(content));
        return fail(std::string("unknown element <") + reinterpret_cast<const char*>(node->name) +
                    ">");
    }

private:
    Object* fail(const std::string& why) {
        // The first reason is kept, being the one nearest the fault; callers further up cannot
        // replace it. The null result lets them write "return fail(...)".
        if (error.empty()) error = why;
        return nullptr;
    }

    // Collects text and CDATA; an entity reference is neither expanded nor fetched.
    bool text(const xmlNode* node, std::string& out) {
        for (const xmlNode* c = node->children; c; c = c->next) {
            // Comments and entity references match neither branch and are skipped, so the text on
            // both sides of a comment is joined into one string.
            if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                if (c->content) out += reinterpret_cast<const char*>(c->content);
            } else if (c->type == XML_ELEMENT_NODE) {
                fail(std::string("element inside <") + reinterpret_cast<const char*>(node->name) +
                     ">");
                return false;
            }
        }
        return true;
    }

    bool hasContent(const xmlNode* node) {
        // White space and comments do not count as content, so a boolean element split over two
        // lines is still accepted.
        for (const xmlNode* c = node->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) return true;
            if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) &&
                !isBlank(c->content))
                return true;
        }
        return false;
    }

    // The next element child from `c` on; stray text between elements is malformed.
    const xmlNode* nextElement(const xmlNode* c, bool& ok) {
        for (; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) return c;
            if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) &&
                !isBlank(c->content)) {
                // A null result alone could mean the end of the children; clearing `ok` tells the
                // caller that it was an error instead.
                ok = false;
                fail("text between elements");
                return nullptr;
            }
        }
        return nullptr;
    }

    Object* dictionary(const xmlNode* node) {
        Dictionary* dict = Dictionary::create();
        bool ok = true;
        // Each turn takes two elements, a key and its value. The body moves k on to the value, so
        // the step expression looks for the next key after it.
        for (const xmlNode* k = nextElement(node->children, ok); k; k = nextElement(k->next, ok)) {
            if (!named(k, "key")) return fail("a dictionary entry without <key>");
            std::string key;
            if (!text(k, key)) return nullptr;
            const xmlNode* v = nextElement(k->next, ok);
            // v is null both for stray text and for a key that comes last; `ok` tells the two
            // apart, and stray text has already set its own message.
            if (!ok) return nullptr;
            if (!v) return fail("key \"" + key + "\" has no value");
            Object* item = value(v);
            if (!item) return nullptr;
            dict->setObject(item, key);
            k = v;
        }
        // The loop also ends when stray text follows the last entry, and the entries read so far
        // are then not returned.
        return ok ? dict : nullptr;
    }

    Object* array(const xmlNode* node) {
        Array* list = Array::create();
        bool ok = true;
        for (const xmlNode* c = nextElement(node->children, ok); c; c = nextElement(c->next, ok)) {
            Object* item = value(c);
            if (!item) return nullptr;
            list->addObject(item);
        }
        // As for dictionaries, stray text ends the loop early and must not pass for the end of the
        // list.
        return ok ? list : nullptr;
    }

    Object* integer(const std::string& s) {
        if (s.empty()) return fail("empty <integer>");
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // make a good number fail.
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(s.c_str(), &end, 10);
        // The whole text must be used up: "12a" stops at the "a" and is refused. A value past long
        // long is caught by ERANGE.
        if (*end != '\0' || errno == ERANGE) return fail("bad <integer> \"" + s + "\"");
        // A value too wide for int becomes a Double: 3000000000 is past INT_MAX (2147483647) and
        // is boxed as 3000000000.0. Past 2^53 a double can no longer hold every whole number
        // exactly.
        if (v < INT_MIN || v > INT_MAX) return Double::create(static_cast<double>(v));
        return Integer::create(static_cast<int>(v));
    }

    Object* real(const std::string& s) {
        if (s.empty()) return fail("empty <real>");
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod takes "inf" and "nan" as numbers and turns "1e999" into infinity; the finite test
        // refuses all three.
        if (*end != '\0' || !std::isfinite(v)) return fail("bad <real> \"" + s + "\"");
        return Double::create(v);
    }
};

std::string label(const std::string& name) { return name.empty() ? "(memory)" : name; }

// Writing.

bool validXmlText(const std::string& s) {
    // The check stops at the first NUL, so it covers the whole string only together with the
    // length comparison that follows.
    if (!xmlCheckUTF8(reinterpret_cast<const unsigned char*>(s.c_str()))) return false;
    if (std::strlen(s.c_str()) != s.size()) return false;  // an embedded NUL
    // XML 1.0 allows no control characters below 0x20 but tab, LF and CR, not even escaped. The
    // loop variable is unsigned so that UTF-8 bytes from 0x80 up are not taken for negative values
    // below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// One pass over the input, so the ampersand that begins an escape is not escaped again. Quotes
// need no escape, as the text is written between elements and not into attributes.
void appendEscaped(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;  // a raw CR would read back as LF
        default: out += c;
        }
    }
}

// The counterpart of Reader: value() appends one object to `out` and calls itself for the members
// of containers. After a failure `out` holds the part written so far, so it is of use only when
// value() returned true.
class Writer {
public:
    std::string out;
    std::string error;

    bool value(const Object* o, int depth) {
        // One tab for each level; the root is written at depth 0, and dictionary keys and values
        // one level further in.
        std::string pad(static_cast<std::size_t>(depth), '\t');
        if (auto* d = dynamic_cast<const Dictionary*>(o)) {
            if (d->count() == 0) {
                out += pad + "<dict/>\n";
                return true;
            }
            out += pad + "<dict>\n";
            for (const std::string& key : d->allKeys()) {
                if (!validXmlText(key)) return fail("a key that is not valid XML text");
                out += pad + "\t<key>";
                appendEscaped(out, key);
                out += "</key>\n";
                if (!value(d->objectForKey(key), depth + 1)) return false;
            }
            out += pad + "</dict>\n";
        } else if (auto* a = dynamic_cast<const Array*>(o)) {
            if (a->count() == 0) {
                out += pad + "<array/>\n";
                return true;
            }
            out += pad + "<array>\n";
            for (const Object* item : *a)
                if (!value(item, depth + 1)) return false;
            out += pad + "</array>\n";
        } else if (auto* s = dynamic_cast<const String*>(o)) {
            if (!validXmlText(s->getString())) return fail("a string that is not valid XML text");
            out += pad + "<string>";
            appendEscaped(out, s->getString());
            out += "</string>\n";
        } else if (auto* i = dynamic_cast<const Integer*>(o)) {
            out += pad + "<integer>" + std::to_string(i->getValue()) + "</integer>\n";
        } else if (auto* r = dynamic_cast<const Double*>(o)) {
            // Reader refuses numbers that are not finite, so writing one would make a list that
            // cannot be read back.
            if (!std::isfinite(r->getValue())) return fail("a real that is not finite");
            char buf[40];
            // Seventeen significant digits are enough to read the same double back: 0.1 is written
            // as 0.10000000000000001. A whole number such as 3.0 comes out as "3", but the real
            // element around it keeps its kind.
            std::snprintf(buf, sizeof buf, "%.17g", r->getValue());
            out += pad + "<real>" + buf + "</real>\n";
        } else if (auto* b = dynamic_cast<const Boolean*>(o)) {
            out += pad + (b->getValue() ? "<true/>\n" : "<false/>\n");
        } else {
            // dynamic_cast of a null pointer gives null, so a null object passes through every
            // branch above and is told apart only here.
            return fail(o ? "an object of a kind property lists do not hold" : "a null value");
        }
        return true;
    }

private:
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
};

}  // namespace

Object* PropertyList::read(const std::string& bytes, const std::string& name) {
    // Calling this again after the first time does nothing, so each read may do it.
    xmlInitParser();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        log("PropertyList: cannot read %s: out of memory", label(name).c_str());
        return nullptr;
    }
    // The parser takes the length as an int; a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        xmlFreeParserCtxt(ctxt);
        log("PropertyList: cannot read %s: too large", label(name).c_str());
        return nullptr;
    }
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()),
                                      "plist.xml", nullptr, kParseOptions);
    Reader reader;
    Object* result = nullptr;
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        // The error belongs to the context, so its text is copied before the context is freed.
        // libxml2 ends its messages with a line break, which trimmed() removes to keep the log on
        // one line.
        reader.error = e && e->message ? trimmed(e->message) : "not XML";
        if (e) reader.error += " at line " + std::to_string(e->line);
    } else {
        const xmlNode* root = xmlDocGetRootElement(doc);
        // The plist wrapper is optional: without it, the root element itself is read as the value.
        const xmlNode* top = root;
        if (root && named(root, "plist")) {
            top = nullptr;
            int values = 0;
            for (const xmlNode* c = root->children; c; c = c->next) {
                if (c->type != XML_ELEMENT_NODE) continue;
                // The count goes on past the first element to find extra ones. With two, top is
                // the first and values is 2, so the error is set and nothing is read.
                if (++values == 1) top = c;
            }
            if (values != 1) reader.error = "<plist> must hold exactly one value";
        }
        if (!top) {
            // An empty plist element also leaves top null, but it already has a more exact
            // message.
            if (reader.error.empty()) reader.error = "no root value";
        } else if (reader.error.empty()) {
            result = reader.value(top);
        }
        xmlFreeDoc(doc);
    }
    xmlFreeParserCtxt(ctxt);
    if (!result) log("PropertyList: cannot read %s: %s", label(name).c_str(), reader.error.c_str());
    return result;
}

Object* PropertyList::readFile(const std::string& name) {
    std::string bytes;
    // getFileData has already logged the failure, so none is logged here.
    if (!FileUtils::getInstance()->getFileData(name, bytes)) return nullptr;
    return read(bytes, name);
}

namespace {
Dictionary* asDictionary(Object* root, const std::string& name) {
    // A null root was logged where reading failed; only a list that was read but is of another
    // kind is reported here.
    if (!root) return nullptr;
    auto* dict = dynamic_cast<Dictionary*>(root);
    if (!dict) log("PropertyList: %s: the root is not a dictionary", label(name).c_str());
    return dict;
}
}  // namespace

Dictionary* PropertyList::readDictionary(const std::string& bytes, const std::string& name) {
    return asDictionary(read(bytes, name), name);
}

Dictionary* PropertyList::readDictionaryFile(const std::string& name) {
    return asDictionary(readFile(name), name);
}

bool PropertyList::write(const Object* root, std::string& out) {
    Writer writer;
    writer.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    // The text is built apart and swapped into `out` at the end, so a failed write leaves the
    // caller's string as it was.
    if (!writer.value(root, 0)) {
        log("PropertyList: cannot write: %s", writer.error.c_str());
        return false;
    }
    writer.out += "</plist>\n";
    out.swap(writer.out);
    return true;
}

bool PropertyList::writeFile(const Object* root, const std::string& path) {
    std::string bytes;
    // The file is touched only once the whole list has been turned into text, so an object that
    // cannot be written leaves the old file in place.
    return write(root, bytes) && FileUtils::writeFileAtomically(path, bytes);
}

// Takes numbers, and strings that begin with one. `out` may be changed even when the result is
// false, so it must be read only after true.
bool PropertyList::numberOf(const Object* value, double& out) {
    if (auto* i = dynamic_cast<const Integer*>(value)) {
        out = i->getValue();
    } else if (auto* d = dynamic_cast<const Double*>(value)) {
        out = d->getValue();
    } else if (auto* s = dynamic_cast<const String*>(value)) {
        char* end = nullptr;
        out = std::strtod(s->getCString(), &end);
        // Only a string with no leading number is refused: "12px" gives 12, while "px" leaves end
        // at the start and gives false.
        if (end == s->getCString()) return false;
    } else {
        return false;
    }
    // Strings such as "inf" or "nan" do convert, so the finite test comes after the conversion for
    // every kind.
    return std::isfinite(out);
}

}  // namespace engine
