// The dungeon's background picture.
#include "Battle/Dungeon/ZyDungeonBackGround.h"

#include "Global/Manager/ResourceManager.h"
#include "Global/UI/ZySprite.h"
#include "engine/sprites/TextureCache.h"

// Shows one picture, found by image id through the resource manager, as a child sprite. The file
// name doubles as the texture cache key, so init keeps it for the destructor, which drops the
// texture again. Anchor, colour and opacity are passed on to the sprite.
ZyDungeonBackGround* ZyDungeonBackGround::create(int imageId) {
    auto* background = new ZyDungeonBackGround();
    return engine::finishCreate(background, background->initWithImageID(imageId));
}

bool ZyDungeonBackGround::initWithImageID(int imageId) {
    if (!engine::Node::init()) return false;
    engine::String* file = ResourceManager::sharedInstance()->getDungeonFile(imageId);
    m_file = file ? file->getString() : std::string();
    engine::Texture* texture =
        m_file.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(m_file);
    // Noted apart from the sprite, so the destructor removes the key only when the cache really
    // gave a texture for it.
    m_loaded = texture != nullptr;
    m_sprite = texture ? ZySprite::createWithTexture(texture) : nullptr;
    // Without its picture the battle goes on over an empty band.
    if (!m_sprite) m_sprite = ZySprite::create();
    if (!m_sprite) return false;
    setContentSize(m_sprite->getContentSize());
    addChild(m_sprite);
    // Comes after the sprite is stored, because the override below moves the anchor of both.
    setAnchorPoint(engine::Point(0, 0));
    return true;
}

ZyDungeonBackGround::~ZyDungeonBackGround() {
    if (m_loaded) engine::TextureCache::getInstance()->removeTextureForKey(m_file);
}

void ZyDungeonBackGround::setAnchorPoint(const engine::Point& anchor) {
    engine::Node::setAnchorPoint(anchor);
    if (m_sprite) m_sprite->setAnchorPoint(anchor);
}

void ZyDungeonBackGround::setColor(const engine::Color3& color) { m_sprite->setColor(color); }

const engine::Color3& ZyDungeonBackGround::getColor() const { return m_sprite->getColor(); }

void ZyDungeonBackGround::setOpacity(uint8_t opacity) { m_sprite->setOpacity(opacity); }

uint8_t ZyDungeonBackGround::getOpacity() const { return m_sprite->getOpacity(); }
