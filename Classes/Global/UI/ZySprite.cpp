// The game's sprite.
#include "Global/UI/ZySprite.h"

#include <cstdint>

#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/sprites/ShaderProgram.h"

namespace {
// The name doubles as the mark by which isSpriteGrayMode recognises the program, so no other
// program may carry it.
const char* const kGrayProgramName = "ZySpriteGray";
// The formula is repeated in grayPixel for software drawing. A change to the weights must be made
// in both places.
const char* const kGrayFragmentSource =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main() {\n"
    "    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n"
    "    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
    "    gl_FragColor = vec4(g, g, g, c.a);\n"
    "}\n";

// Multiplies two channels as fractions of 255, rounding to the nearest step: 255 and 255 stay 255,
// 128 and 128 give 16511 / 255 = 64. The product is computed as int, so it does not overflow a
// byte.
uint8_t modulate(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
}  // namespace

ZySprite* ZySprite::create() {
    auto* s = new ZySprite();
    return engine::finishCreate(s, s->init());
}

ZySprite* ZySprite::create(const std::string& imageFile) {
    auto* s = new ZySprite();
    return engine::finishCreate(s, s->initWithFile(imageFile));
}

ZySprite* ZySprite::createWithTexture(engine::Texture* texture) {
    auto* s = new ZySprite();
    return engine::finishCreate(s, s->initWithTexture(texture));
}

ZySprite* ZySprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* s = new ZySprite();
    return engine::finishCreate(s, s->initWithSpriteFrameName(frameName));
}

void ZySprite::setPosition(const engine::Point& p, int alignment) {
    engine::Sprite::setPosition(ZyGetScreenPoint(p.x, p.y, alignment));
}

engine::Rect ZySprite::clipRect() const {
    const float f = engine::Director::getInstance()->getContentScaleFactor();
    const engine::Point origin = convertToWorldSpace(engine::Point());
    const engine::Rect box = boundingBox();
    // Left and bottom move the origin, while the size loses both insets of its axis. A box of 100
    // by 80 with left 10, right 5, top 4 and bottom 6 at factor 2 becomes 170 by 140.
    engine::Rect r((origin.x + m_clipLeft) * f, (origin.y + m_clipBottom) * f,
                   (box.size.width - m_clipLeft - m_clipRight) * f,
                   (box.size.height - m_clipTop - m_clipBottom) * f);
    if (f == 2.0f) {
        r = engine::Rect(static_cast<float>(static_cast<int>(r.origin.x)),
                         static_cast<float>(static_cast<int>(r.origin.y)),
                         static_cast<float>(static_cast<int>(r.size.width)),
                         static_cast<float>(static_cast<int>(r.size.height)));
    }
    return r;
}

void ZySprite::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) {
    // Without insets, or when hidden, the scissor is left untouched.
    if (!hasClip() || !isVisible()) {
        engine::Sprite::visit(renderer, parentToWorld);
        return;
    }
    const engine::Rect r = clipRect();
    engine::View* view = engine::Director::getInstance()->getView();
    // At factor 2 the rectangle is already in whole pixels and goes straight to the renderer, as
    // it does when there is no view to convert it.
    if (engine::Director::getInstance()->getContentScaleFactor() == 2.0f || !view)
        renderer.setScissorPixels(r);
    else
        view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    engine::Sprite::visit(renderer, parentToWorld);
    // The scissor must stay on until the children are drawn and go off right after, or whatever is
    // drawn next would be cut too.
    renderer.disableScissor();
}

engine::Color4 ZySprite::grayPixel(const engine::Color4& vertexColor, const engine::Color4& texel) {
    const uint8_t r = modulate(vertexColor.r, texel.r);
    const uint8_t g = modulate(vertexColor.g, texel.g);
    const uint8_t b = modulate(vertexColor.b, texel.b);
    const uint8_t a = modulate(vertexColor.a, texel.a);
    // The weights add up to 1, so white stays 255; pure red gives 76.245, stored as 76. Adding 0.5
    // turns the cast into rounding.
    const double grey = 0.299 * r + 0.587 * g + 0.114 * b;
    const auto v = static_cast<uint8_t>(grey + 0.5);
    return engine::Color4(v, v, v, a);
}

bool ZySprite::isSpriteGrayMode() const {
    return getShaderProgram() && getShaderProgram()->getName() == kGrayProgramName;
}

void ZySprite::setSpriteGrayMode() {
    // One program per sprite: making a new one on every call only piles up programs.
    if (isSpriteGrayMode()) return;
    engine::ShaderProgram* program = engine::ShaderProgram::createWithSources(
        engine::ShaderProgram::standardVertexSource(), kGrayFragmentSource);
    // If the program cannot be made, the sprite keeps its present one and isSpriteGrayMode stays
    // false.
    if (!program) return;
    // Attribute bindings take effect at link time, so all three come before link. Uniforms are
    // looked up in the linked program, so updateUniforms comes after it.
    program->bindAttribute(engine::ShaderProgram::kAttributePosition,
                           engine::ShaderProgram::kVertexAttribPosition);
    program->bindAttribute(engine::ShaderProgram::kAttributeColor,
                           engine::ShaderProgram::kVertexAttribColor);
    program->bindAttribute(engine::ShaderProgram::kAttributeTexCoord,
                           engine::ShaderProgram::kVertexAttribTexCoords);
    program->link();
    program->updateUniforms();
    program->setName(kGrayProgramName);
    program->setSoftwareFragment(&ZySprite::grayPixel);
    setShaderProgram(program);
}
