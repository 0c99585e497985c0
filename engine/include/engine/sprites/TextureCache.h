// The textures in use, by key: the path an image was asked for, or a snapshot's key.
#pragma once

#include <string>

#include "engine/base/Dictionary.h"

namespace engine {

class Snapshot;
class Texture;

class TextureCache {
public:
    static TextureCache* getInstance();
    static void purge();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture, or a new one read from the file's PNG header; null (and a log line)
    // when the file is missing or not a PNG image.
    Texture* addImage(const std::string& path);
    Texture* textureForKey(const std::string& key) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    // Reads the file again into the same texture, so holders see the new size. A key not cached
    // is added. False (the texture unchanged) when the file cannot be read.
    bool reloadTexture(const std::string& key);
    // Shows the snapshot under the key. A texture already there takes the new snapshot in place,
    // so the sprites that show it see the new picture.
    Texture* addSnapshot(Snapshot* snapshot, const std::string& key);

    unsigned textureCount() const { return m_textures->count(); }

private:
    friend class Singleton<TextureCache>;
    TextureCache();
    ~TextureCache();
    static bool readPixelSize(const std::string& path, int& wide, int& high);

    Dictionary* m_textures;
};

}  // namespace engine
