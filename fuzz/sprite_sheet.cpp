// Fuzzes frame lists: a sheet's property list read into the frame cache, its frames drawn as
// sprites, then the sheet dropped again.
// Seeds: tests/data/engine/sheets
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Fixtures.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Rig& rig = fuzzRig();
    // The static's initialiser runs on the first input only, so the 256 by 256 page picture is
    // added once per process, while the frame list is added anew for each input.
    static const bool pages = [&] {
        rig.addFile("fuzz.png", test::pngHeader(256, 256));
        return true;
    }();
    (void)pages;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    rig.addFile("fuzz.plist", std::string(reinterpret_cast<const char*>(data), size));
    if (cache->addSpriteFramesWithFile("fuzz.plist", "fuzz.png")) {
        Scene* scene = Director::getInstance()->getRunningScene();
        // A name that yields no sprite is skipped, so a list need not define these frames; the
        // empty name is tried too.
        for (const char* name : {"icon_coin.png", "stone_fire.png", "a.png", ""}) {
            if (Sprite* sprite = Sprite::createWithSpriteFrameName(name)) scene->addChild(sprite);
        }
        rig.drawItems();
        // The running scene outlives this input, so its sprites must go before the next one.
        scene->removeAllChildren();
        cache->removeSpriteFramesFromFile("fuzz.plist");
    }
    // Also reached when the list was refused, so no frames carry over to the next input.
    cache->removeSpriteFrames();
    rig.stepFrames(1);
    return 0;
}
