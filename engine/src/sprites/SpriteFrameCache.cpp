// The sprite-frame cache and the frame-list reader.
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
// Loads named sprite frames from property lists and keeps them in a shared cache. The
// addSpriteFramesWithFile overloads find a texture and pass it with the parsed list to addFrames,
// which fills m_frames, records each name's list in m_frameSource and marks the list in m_loaded.
// A marked list is not read again. Removal works by name, by list or by use, and has to keep these
// three in step.
std::string withPngExtension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory, so "v1.2/sheet" becomes
    // "v1.2/sheet.png", while "ui/sheet.plist" becomes "ui/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".png";
    return path.substr(0, dot) + ".png";
}

float numberField(Dictionary* d, const char* key, float fallback) {
    double v = 0;
    return PropertyList::numberOf(d->objectForKey(key), v) ? static_cast<float>(v) : fallback;
}

// Accepts a Boolean, a nonzero Integer, or a String that is "true" or has a nonzero integer value.
// Anything else, a missing key included, is false.
bool boolField(Dictionary* d, const char* key) {
    Object* v = d->objectForKey(key);
    if (auto* b = dynamic_cast<Boolean*>(v)) return b->getValue();
    if (auto* i = dynamic_cast<Integer*>(v)) return i->getValue() != 0;
    if (auto* s = dynamic_cast<String*>(v)) return s->getString() == "true" || s->intValue() != 0;
    return false;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    return Singleton<SpriteFrameCache>::instance();
}

void SpriteFrameCache::purge() { Singleton<SpriteFrameCache>::purge(); }

// The cache holds its own reference to the dictionary, released in the destructor.
SpriteFrameCache::SpriteFrameCache() : m_frames(Dictionary::create()) { m_frames->retain(); }

SpriteFrameCache::~SpriteFrameCache() { m_frames->release(); }

// Looks for the sheet image beside the list, under its "texture" entry if that is not empty,
// otherwise under the list's own name with a .png ending.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isFileLoaded(plist)) return true;
    Dictionary* list = PropertyList::readDictionaryFile(plist);  // logs its failures
    if (!list) return false;
    std::string texturePath = withPngExtension(plist);
    if (auto* name = list->objectForKeyAs<String>("texture")) {
        if (!name->getString().empty())
            texturePath = FileUtils::pathBeside(plist, name->getString());
    }
    Texture* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: no sheet image \"%s\" for \"%s\"", texturePath.c_str(),
            plist.c_str());
        return false;
    }
    return addFrames(plist, list, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    // Checked before the image is loaded, so a list already loaded costs no texture work.
    if (isFileLoaded(plist)) return true;
    Texture* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: no sheet image \"%s\" for \"%s\"", textureFile.c_str(),
            plist.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (isFileLoaded(plist)) return true;
    if (!texture) return false;
    Dictionary* list = PropertyList::readDictionaryFile(plist);
    return list && addFrames(plist, list, texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, Dictionary* list, Texture* texture) {
    auto* frames = list->objectForKeyAs<Dictionary>("frames");
    if (!frames) {
        log("SpriteFrameCache: \"%s\" has no frames dictionary", plist.c_str());
        return false;
    }
    float scale = Director::getInstance()->getContentScaleFactor();
    // Marked only once a frames dictionary is found, so a list without one can be tried again.
    // Skipped frames do not prevent the mark.
    m_loaded.insert(plist);
    for (const std::string& name : frames->allKeys()) {
        auto* f = frames->objectForKeyAs<Dictionary>(name);
        float w = f ? numberField(f, "w", 0) : 0;
        float h = f ? numberField(f, "h", 0) : 0;
        // An entry that is not a dictionary has both sizes at 0 and is skipped here too, before f
        // is used again.
        if (w <= 0 || h <= 0) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" has no size; skipped", name.c_str(),
                plist.c_str());
            continue;
        }
        Rect rect(numberField(f, "x", 0), numberField(f, "y", 0), w, h);
        Point offset(numberField(f, "offsetX", 0), numberField(f, "offsetY", 0));
        // Without source sizes the frame counts as untrimmed.
        Size source(numberField(f, "sourceW", w), numberField(f, "sourceH", h));
        // The list is in pixels and frames are in points: at scale 2, a 64x32 entry becomes 32x16.
        // Offset and source size are divided alike.
        SpriteFrame* frame =
            SpriteFrame::create(texture, Rect(rect.origin / scale, rect.size / scale),
                                boolField(f, "rotated"), offset / scale, source / scale);
        m_frames->setObject(frame, name);
        // If two lists use one name, the later one takes over both the frame and its source.
        m_frameSource[name] = plist;
    }
    return true;
}

// Removes only frames whose recorded source is still this list; a name since taken over by another
// list stays. The list can then be loaded again.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Names are gathered first so that m_frameSource is not being walked while each removal calls
    // forgetSource.
    std::vector<std::string> names;
    for (auto& [name, source] : m_frameSource) {
        if (source == plist) names.push_back(name);
    }
    for (const std::string& name : names) removeSpriteFrameByName(name);
    m_loaded.erase(plist);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    m_frames->setObject(frame, name);
    // A frame added by hand belongs to no list, so removing a list's frames should not take it
    // along.
    forgetSource(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames->removeObjectForKey(name);
    forgetSource(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames->removeAllObjects();
    m_loaded.clear();
    m_frameSource.clear();
}

// Drops the frames that nothing but the cache retains, then unmarks the lists left with no frames.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const std::string& name : m_frames->allKeys()) {
        // A count of 1 is the dictionary's own reference.
        if (m_frames->objectForKey(name)->retainCount() == 1) unused.push_back(name);
    }
    for (const std::string& name : unused) removeSpriteFrameByName(name);
    // A list none of whose frames is left may be read again.
    std::set<std::string> stillUsed;
    for (auto& entry : m_frameSource) stillUsed.insert(entry.second);
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        // Both branches yield the next iterator, since erasing invalidates the current one.
        it = stillUsed.count(*it) ? std::next(it) : m_loaded.erase(it);
    }
}

// Logs and returns null for an unknown name; the create methods that take a frame name pass that
// null on and fail.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto* frame = m_frames->objectForKeyAs<SpriteFrame>(name);
    if (!frame) log("SpriteFrameCache: no frame \"%s\"", name.c_str());
    return frame;
}

}  // namespace engine
