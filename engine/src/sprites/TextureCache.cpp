// The texture cache.
#include "engine/sprites/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/PngSize.h"
#include "engine/sprites/Snapshot.h"
#include "engine/sprites/Texture.h"

namespace engine {

// Maps keys to textures in a retained dictionary, so a repeated addImage for a path gives the
// texture already held. Image files are read for their PNG dimensions, while snapshot textures
// take their size from the snapshot. Reloading a file or adding a snapshot under a used key
// changes the existing object in place, so pointers held elsewhere see the new size.
TextureCache* TextureCache::getInstance() { return Singleton<TextureCache>::instance(); }

void TextureCache::purge() { Singleton<TextureCache>::purge(); }

TextureCache::TextureCache() : m_textures(Dictionary::create()) { m_textures->retain(); }

TextureCache::~TextureCache() { m_textures->release(); }

bool TextureCache::readPixelSize(const std::string& path, int& wide, int& high) {
    std::string bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) return false;  // logged there
    PngSize size;
    if (!PngSize::read(bytes, size)) {
        log("TextureCache: \"%s\" is not a PNG image", path.c_str());
        return false;
    }
    wide = size.width;
    high = size.height;
    return true;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (Texture* cached = textureForKey(path)) return cached;
    int wide = 0, high = 0;
    // A failed read stores nothing, so the next call for this path tries the file again.
    if (!readPixelSize(path, wide, high)) return nullptr;
    Texture* texture = Texture::create(path, wide, high);
    m_textures->setObject(texture, path);
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    return m_textures->objectForKeyAs<Texture>(key);
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    // Compare by object: a texture replaced under its key is not removed by its old pointer.
    if (textureForKey(texture->getKey()) == texture)
        m_textures->removeObjectForKey(texture->getKey());
}

void TextureCache::removeTextureForKey(const std::string& key) {
    m_textures->removeObjectForKey(key);
}

void TextureCache::removeAllTextures() { m_textures->removeAllObjects(); }

void TextureCache::removeUnusedTextures() {
    // Keys are gathered first and removed in a second pass, so no entry leaves while the keys are
    // being walked.
    std::vector<std::string> unused;
    for (const std::string& key : m_textures->allKeys()) {
        // A count of 1 is the dictionary's own reference, with no other holder.
        if (m_textures->objectForKey(key)->retainCount() == 1) unused.push_back(key);
    }
    for (const std::string& key : unused) m_textures->removeObjectForKey(key);
}

bool TextureCache::reloadTexture(const std::string& key) {
    Texture* texture = textureForKey(key);
    // An unknown key is treated as a path, so a reload can also be a first load.
    if (!texture) return addImage(key) != nullptr;
    if (texture->getSnapshot()) return true;  // nothing on disk to read again
    int wide = 0, high = 0;
    // On a failed read the texture stays cached with its old size.
    if (!readPixelSize(key, wide, high)) return false;
    texture->setPixelSize(wide, high);
    return true;
}

Texture* TextureCache::addSnapshot(Snapshot* snapshot, const std::string& key) {
    if (!snapshot || key.empty()) return nullptr;
    // The key may belong to a file-backed texture; once it has a snapshot, reloadTexture no longer
    // reads the file.
    if (Texture* texture = textureForKey(key)) {
        texture->setSnapshot(snapshot);
        return texture;
    }
    Texture* texture = Texture::createWithSnapshot(key, snapshot);
    m_textures->setObject(texture, key);
    return texture;
}

}  // namespace engine
