// The game's nine-slice sprite.
#include "Global/UI/ZyScale9Sprite.h"

#include "engine/scene/Director.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace {
// An inset of 8 at a content scale factor of 2 is passed on as 4. All four inset setters convert
// through here.
float inPixels(float inset) {
    return inset / engine::Director::getInstance()->getContentScaleFactor();
}
}  // namespace

ZyScale9Sprite* ZyScale9Sprite::create() {
    auto* s = new ZyScale9Sprite();
    return engine::finishCreate(s, s->init());
}

ZyScale9Sprite* ZyScale9Sprite::create(const std::string& imageFile) {
    auto* s = new ZyScale9Sprite();
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(imageFile);
    // Without a texture the init is skipped and false goes to finishCreate, so the size is never
    // read through a null pointer.
    bool ok = texture &&
              s->initWithTexture(texture, engine::Rect(engine::Point(), texture->getContentSize()),
                                 engine::Rect());
    return engine::finishCreate(s, ok);
}

void ZyScale9Sprite::setInsetLeft(float inset) {
    // The call names the base class because an unqualified one would enter this override again and
    // divide without end. The other three setters do the same.
    engine::Scale9Sprite::setInsetLeft(inPixels(inset));
}

void ZyScale9Sprite::setInsetTop(float inset) {
    engine::Scale9Sprite::setInsetTop(inPixels(inset));
}

void ZyScale9Sprite::setInsetRight(float inset) {
    engine::Scale9Sprite::setInsetRight(inPixels(inset));
}

void ZyScale9Sprite::setInsetBottom(float inset) {
    engine::Scale9Sprite::setInsetBottom(inPixels(inset));
}

void ZyScale9Sprite::setPosition(const engine::Point& p, int alignment) {
    engine::Scale9Sprite::setPosition(ZyGetScreenPoint(p.x, p.y, alignment));
}
