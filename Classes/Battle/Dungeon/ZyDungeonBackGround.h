// The dungeon's background picture; its texture is loaded for the battle and let go after it.
#pragma once

#include <string>

#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"

class ZySprite;

class ZyDungeonBackGround : public engine::Node, public engine::Colorable {
public:
    // The picture of dungeon image `imageId`; an empty sprite when it is missing.
    static ZyDungeonBackGround* create(int imageId);
    ~ZyDungeonBackGround() override;

    const std::string& getFile() const { return m_file; }
    ZySprite* getSprite() const { return m_sprite; }
    // Its own and its sprite's.
    void setAnchorPoint(const engine::Point& anchor) override;

    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    ZyDungeonBackGround() = default;
    bool initWithImageID(int imageId);

    std::string m_file;
    bool m_loaded = false;
    ZySprite* m_sprite = nullptr;
};
