// Nine-slice sprites.
#include "engine/sprites/Scale9Sprite.h"

#include <algorithm>

#include "engine/scene/Renderer.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
// Draws an image as a 3x3 grid whose corners keep their size while the middle stretches. The
// create methods lead to initWithTexture, which stores the texture and its rectangle, then the cap
// insets, then the content size. The insets live in m_capInsets as the centre rectangle, relative
// to m_rect with y down, and the four edge insets are derived from it. At draw time the image is
// cut by the insets, the node is cut by split, and one item is sent for each slice.
bool isEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

// Splits `total` into (first, middle, last) where the caps want `first` and `last`: caps keep
// their size while they fit and shrink in proportion when they do not.
void split(float total, float first, float last, float out[3]) {
    // With caps of 20 and 40, a total of 100 gives 20, 40, 40. A total of 30 gives k = 0.5 and so
    // 10, 0, 20.
    float caps = first + last;
    if (caps > total && caps > 0) {
        float k = total / caps;
        out[0] = first * k;
        out[2] = last * k;
        out[1] = 0;
    } else {
        out[0] = first;
        out[2] = last;
        out[1] = total - caps;
    }
}
}  // namespace

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Point(0.5f, 0.5f));
    m_opacityModifyRGB = true;  // images load premultiplied
}

Scale9Sprite::~Scale9Sprite() {
    if (m_texture) m_texture->release();
}

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    return finishCreate(s, s->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& imageFile) {
    Texture* texture = TextureCache::getInstance()->addImage(imageFile);
    auto* s = new Scale9Sprite();
    // The texture is tested first because its content size is read to build the arguments.
    return finishCreate(
        s,
        texture && s->initWithTexture(texture, Rect(Point(), texture->getContentSize()), Rect()));
}

Scale9Sprite* Scale9Sprite::create(const std::string& imageFile, const Rect& rect,
                                   const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finishCreate(
        s, s->initWithTexture(TextureCache::getInstance()->addImage(imageFile), rect, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finishCreate(s, s->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName),
                                 capInsets);
}

// Needs a texture that is not null. Retaining before releasing keeps the texture alive when it is
// the one already held.
void Scale9Sprite::showImage(Texture* texture, const Rect& rect) {
    texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    m_rect = rect;
}

bool Scale9Sprite::initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets) {
    if (!texture || !Node::init()) return false;
    // The image rectangle has to be in place before setCapInsets, which clamps to it or takes
    // thirds of it.
    showImage(texture, rect);
    setCapInsets(capInsets);
    setContentSize(rect.size);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return frame && initWithTexture(frame->getTexture(), frame->getRect(), capInsets);
}

// Swaps the image but keeps the layout: a preferred size already set stays, and only an unset one
// is taken from the frame. Returns false and changes nothing without a frame or its texture.
bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    bool sized = getPreferredSize() != Size();
    showImage(frame->getTexture(), frame->getRect());
    // Given insets are clamped again as the new image may be smaller; default ones are worked out
    // afresh as thirds of it.
    if (m_capInsetsGiven) {
        m_capInsets = clampedToImage(m_capInsets);
    } else {
        setCapInsets(Rect());
    }
    if (!sized) setPreferredSize(frame->getRect().size);
    return true;
}

// An empty rectangle selects the default, the middle third each way: a 90x60 image gets (30, 20,
// 30, 20).
void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    m_capInsetsGiven = !isEmpty(capInsets);
    if (m_capInsetsGiven) {
        m_capInsets = clampedToImage(capInsets);
    } else {
        const Size& size = m_rect.size;
        m_capInsets = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    }
}

Rect Scale9Sprite::clampedToImage(const Rect& insets) const {
    // Kept inside the image so that no slice has a negative size.
    const Size& size = m_rect.size;
    float x0 = std::clamp(insets.getMinX(), 0.0f, size.width);
    float y0 = std::clamp(insets.getMinY(), 0.0f, size.height);
    // The far edges are clamped from the near ones upwards, so width and height cannot go below
    // zero. For an image 30 wide, insets from -5 to 40 become 0 to 30.
    float x1 = std::clamp(insets.getMaxX(), x0, size.width);
    float y1 = std::clamp(insets.getMaxY(), y0, size.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Builds the centre rectangle from edge distances. If left and right overlap, left wins: width 30
// with left 20 and right 15 gives a centre of width 0 at x 20, and the right inset then reads 10.
void Scale9Sprite::setInsets(float left, float top, float right, float bottom) {
    // Insets that leave no centre give a centre of no size, not the default third.
    const Size& size = m_rect.size;
    m_capInsets = clampedToImage(Rect(left, top, std::max(size.width - left - right, 0.0f),
                                      std::max(size.height - top - bottom, 0.0f)));
    // Set directly, because going through setCapInsets would treat an empty centre as a request
    // for the default.
    m_capInsetsGiven = true;
}

// Each single-edge setter reads the other three edges back from the clamped m_capInsets, so the
// order of calls can matter when insets overlap.
void Scale9Sprite::setInsetLeft(float inset) {
    setInsets(inset, getInsetTop(), getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetTop(float inset) {
    setInsets(getInsetLeft(), inset, getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetRight(float inset) {
    setInsets(getInsetLeft(), getInsetTop(), inset, getInsetBottom());
}
void Scale9Sprite::setInsetBottom(float inset) {
    setInsets(getInsetLeft(), getInsetTop(), getInsetRight(), inset);
}
float Scale9Sprite::getInsetLeft() const { return m_capInsets.getMinX(); }
float Scale9Sprite::getInsetTop() const { return m_capInsets.getMinY(); }
float Scale9Sprite::getInsetRight() const { return m_rect.size.width - m_capInsets.getMaxX(); }
float Scale9Sprite::getInsetBottom() const { return m_rect.size.height - m_capInsets.getMaxY(); }

// Texture slices keep the image's own sizes, while the node's slices come from split, so
// stretching is the difference between the two. Nine items are added in row order, including those
// of zero size.
void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!m_texture) return;
    // Slices of the image: columns left to right, rows top to bottom.
    const float texCols[3] = {getInsetLeft(), m_capInsets.size.width, getInsetRight()};
    const float texRows[3] = {getInsetTop(), m_capInsets.size.height, getInsetBottom()};
    const Size& size = getContentSize();
    float cols[3], rows[3];
    split(size.width, texCols[0], texCols[2], cols);
    split(size.height, texRows[0], texRows[2], rows);
    float texY = m_rect.getMinY();
    // Node y grows upwards while texture rows run downwards, so rows are laid from the top edge
    // down.
    float nodeTop = size.height;
    for (int r = 0; r < 3; ++r) {
        float texX = m_rect.getMinX();
        float nodeX = 0;
        for (int c = 0; c < 3; ++c) {
            DrawItem item;
            item.kind = DrawKind::Scale9Quad;
            item.node = this;
            item.textureKey = m_texture->getKey();
            item.textureRect = Rect(texX, texY, texCols[c], texRows[r]);
            // The quad's origin is its lower edge. For a height of 100 and rows of 20, 50 and 30,
            // the origins are 80, 30 and 0.
            setQuad(item, Rect(nodeX, nodeTop - rows[r], cols[c], rows[r]), nodeToWorld);
            item.color = m_color;
            item.opacity = m_opacity;
            item.blend = m_blend;
            renderer.addItem(std::move(item));
            texX += texCols[c];
            nodeX += cols[c];
        }
        texY += texRows[r];
        nodeTop -= rows[r];
    }
}

}  // namespace engine
