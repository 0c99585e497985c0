// The program's text label: the engine's TTF label with an optional black drop shadow.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/text/Label.h"

namespace engine {
class Sprite;
}

// The shadow is a sprite child (tag 201, z -10) showing the label's own rendering in black,
// shifted right and down by max(0.085 x font size, 1); it follows text, size, colour and opacity.
class ZyLabel : public engine::Label {
public:
    static constexpr int kShadowTag = 201;
    static constexpr int kShadowZOrder = -10;
    // The font size the no-argument factories work the shadow offset out for.
    static constexpr float kDefaultShadowFontSize = 30;

    // Plain factories: a black shadow while the shadow switch is on.
    static ZyLabel* create();
    static ZyLabel* create(const std::string& text, const std::string& fontName, float fontSize);
    static ZyLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                           const engine::Size& dimensions, engine::TextAlignment alignment);
    static ZyLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                           const engine::Size& dimensions, engine::TextAlignment alignment,
                           engine::VerticalTextAlignment verticalAlignment);
    // Always a black shadow.
    static ZyLabel* createWithBlackShadow();
    static ZyLabel* createWithBlackShadow(const std::string& text, const std::string& fontName,
                                          float fontSize);
    static ZyLabel* createWithBlackShadow(const std::string& text, const std::string& fontName,
                                          float fontSize, const engine::Size& dimensions,
                                          engine::TextAlignment alignment);
    static ZyLabel* createWithBlackShadow(const std::string& text, const std::string& fontName,
                                          float fontSize, const engine::Size& dimensions,
                                          engine::TextAlignment alignment,
                                          engine::VerticalTextAlignment verticalAlignment);
    // Never a shadow.
    static ZyLabel* createWithoutShadow();
    static ZyLabel* createWithoutShadow(const std::string& text, const std::string& fontName,
                                        float fontSize);
    static ZyLabel* createWithoutShadow(const std::string& text, const std::string& fontName,
                                        float fontSize, const engine::Size& dimensions,
                                        engine::TextAlignment alignment);
    static ZyLabel* createWithoutShadow(const std::string& text, const std::string& fontName,
                                        float fontSize, const engine::Size& dimensions,
                                        engine::TextAlignment alignment,
                                        engine::VerticalTextAlignment verticalAlignment);

    // Makes the sprite the label's shadow child; nothing unless both are given.
    static void attachShadow(ZyLabel* label, engine::Sprite* sprite, float fontSize,
                             const engine::Color3& color);
    // max(0.085 x size, 1).
    static float shadowOffset(float fontSize);
    // Null when the label has none.
    engine::Sprite* getShadow() const;

    // The shadow keeps the label's rendering, shifted for the current size.
    void setTexture(engine::Texture* texture) override;
    // A black shadow shows only under texts whose R + G + B exceed 150.
    void setColor(const engine::Color3& color) override;
    void setOpacity(uint8_t opacity) override;
    void setFontSize(float fontSize) override;
    void setFontName(const std::string& fontName) override;

    // Whether the plain factories add a shadow; read when a label is made.
    static void setShadowEnable(bool on) { sm_shadowEnable = on; }
    static bool isShadowEnable() { return sm_shadowEnable; }

protected:
    ZyLabel() = default;

private:
    enum class Shadow { BySwitch, Always, Never };
    static ZyLabel* make(Shadow shadow, const std::string* text, const std::string& fontName,
                         float fontSize, const engine::Size& dimensions,
                         engine::TextAlignment alignment,
                         engine::VerticalTextAlignment verticalAlignment);
    static void showTextureOn(engine::Sprite* shadow, engine::Texture* texture);

    static bool sm_shadowEnable;
};
