// Named sprite frames, read from frame lists (".plist") or added by hand.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Dictionary.h"

namespace engine {

class SpriteFrame;
class Texture;

// A frame list is a property list with `texture` (the sheet image, next to the list; default the
// list's name with ".png") and `frames`: name -> {x, y, w, h, rotated, offsetX, offsetY, sourceW,
// sourceH}, in the sheet's pixels (divided by the content scale factor into points).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void purge();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Reads the list and its sheet image; a list already read is not read again. False (and a
    // log line) when the list or its image cannot be read; a malformed frame is skipped, logged.
    bool addSpriteFramesWithFile(const std::string& plist);
    // With the sheet image given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Removes the frames the list added that are still the cached ones under their names.
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    // Null (and a log line) when no frame has the name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    unsigned frameCount() const { return m_frames->count(); }
    bool isFileLoaded(const std::string& plist) const { return m_loaded.count(plist) != 0; }

private:
    friend class Singleton<SpriteFrameCache>;
    SpriteFrameCache();
    ~SpriteFrameCache();
    bool addFrames(const std::string& plist, Dictionary* list, Texture* texture);

    void forgetSource(const std::string& name) { m_frameSource.erase(name); }

    Dictionary* m_frames;
    std::set<std::string> m_loaded;
    // The list each cached frame came from; frames added by hand have none.
    std::map<std::string, std::string> m_frameSource;
};

}  // namespace engine
