// Textures.
#include "engine/sprites/Texture.h"

#include "engine/scene/Director.h"
#include "engine/sprites/Snapshot.h"

namespace engine {

// Holds an image's key and pixel size, plus an optional snapshot that the texture retains. Both
// factories end in finishCreate, which is told whether the input was usable; here both sides must
// be above zero. Sizes stay in pixels and are divided by the director's content scale factor on
// request, so 200 pixels at scale 2 give 100.
Texture* Texture::create(const std::string& key, int pixelsWide, int pixelsHigh) {
    auto* t = new Texture();
    t->m_key = key;
    t->setPixelSize(pixelsWide, pixelsHigh);
    return finishCreate(t, pixelsWide > 0 && pixelsHigh > 0);
}

Texture* Texture::createWithSnapshot(const std::string& key, Snapshot* snapshot) {
    if (!snapshot) return nullptr;
    auto* t = new Texture();
    t->m_key = key;
    t->setSnapshot(snapshot);
    return finishCreate(t, true);
}

Texture::~Texture() {
    if (m_snapshot) m_snapshot->release();
}

void Texture::setPixelSize(int wide, int high) {
    m_pixelsWide = wide;
    m_pixelsHigh = high;
}

void Texture::setSnapshot(Snapshot* snapshot) {
    // Retained before the old one is released, so setting the same snapshot again can't drop its
    // last reference.
    if (snapshot) snapshot->retain();
    if (m_snapshot) m_snapshot->release();
    m_snapshot = snapshot;
    if (snapshot) {
        setPixelSize(static_cast<int>(snapshot->getPixelSize().width),
                     static_cast<int>(snapshot->getPixelSize().height));
    }
}

Size Texture::getContentSizeInPixels() const {
    return Size(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
}

Size Texture::getContentSize() const {
    return getContentSizeInPixels() / Director::getInstance()->getContentScaleFactor();
}

}  // namespace engine
