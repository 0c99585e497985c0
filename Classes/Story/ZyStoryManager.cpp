// The story tables and script start.
#include "Story/ZyStoryManager.h"

#include <libxml/tree.h>

#include "Global/Utils/ZyXml.h"
#include "Story/ZyStoryLayer.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

// Loads the picture names and the effect document, then uses a layer per script to play scenes
// over the running screen. The picture table is copied into a map, while the effect document stays
// open and owned here, since callers read its nodes in place. init has to run before a script can
// be played.
ZyStoryManager::~ZyStoryManager() {
    if (m_effects) xmlFreeDoc(m_effects);
}

void ZyStoryManager::init() {
    LoadAdvResFile("advres.xml");
    LoadAdvEffectFile("adveffect.xml");
    m_ready = true;
}

void ZyStoryManager::LoadAdvResFile(const std::string& file) {
    m_pictures.clear();
    std::string bytes;
    engine::FileUtils::getInstance()->getFileData(file, bytes);
    xmlDocPtr doc = ZyXml::readDocument(bytes, file.c_str());
    const xmlNode* root = ZyXml::rootElement(doc);
    if (!root) {
        engine::log("read AdvRes.xml root node error");
    } else if (ZyXml::isElement(root, "AdvRes")) {
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (!ZyXml::isElement(c, "Img")) continue;
            std::string name = ZyXml::attribute(c, "Name");
            // A name that appears twice keeps the ID of its later element.
            if (!name.empty()) m_pictures[name] = ZyXml::attribute(c, "ID");
        }
    }
    // The map holds its own strings, so the document can go at once.
    if (doc) xmlFreeDoc(doc);
}

void ZyStoryManager::LoadAdvEffectFile(const std::string& file) {
    if (m_effects) xmlFreeDoc(m_effects);
    // Cleared before the read, so a failed load leaves null and not a freed document. Nodes handed
    // out earlier by GetEffectXml end with the old document.
    m_effects = nullptr;
    std::string bytes;
    if (engine::FileUtils::getInstance()->getFileData(file, bytes))
        m_effects = ZyXml::readDocument(bytes, file.c_str());
    if (!m_effects) engine::log("ZyStoryManager: cannot read %s", file.c_str());
}

const std::string* ZyStoryManager::GetResFile(const std::string& name) const {
    auto it = m_pictures.find(name);
    return it == m_pictures.end() ? nullptr : &it->second;
}

const _xmlNode* ZyStoryManager::GetEffectXml() const { return ZyXml::rootElement(m_effects); }

bool ZyStoryManager::ShowAdvDlgWndByFile(const std::string& file, bool skippable,
                                         engine::Object* target, engine::VoidSelector selector) {
    if (file.empty()) return false;
    if (!m_ready) {
        engine::log("ZyStoryManager: not ready for %s", file.c_str());
        return false;
    }
    ZyStoryLayer* layer = ZyStoryLayer::create();
    if (!layer || !layer->OpenFile(file)) {
        engine::log("ZyStoryManager: cannot play %s", file.c_str());
        // The layer is autoreleased and was never attached, so nothing needs deleting here.
        return false;
    }
    return layer->Start(skippable, target, selector);
}
