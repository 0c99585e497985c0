// Fuzzes bitmap fonts: a ".fnt" text read through the font cache, then laid out by a bitmap label
// over every glyph it defines and a few it may not.
// Seeds: tests/data/engine/fonts
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapLabel.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Rig& rig = fuzzRig();
    BitmapFontCache::getInstance()->removeAllFonts();
    rig.addFile("fuzz.fnt", std::string(reinterpret_cast<const char*>(data), size));
    if (BitmapLabel* label = BitmapLabel::create("0123 AV\n\xe2\x82\xac\xff", "fuzz.fnt")) {
        label->setString(label->getString() + label->getString());
        Director::getInstance()->getRunningScene()->addChild(label);
        rig.drawItems();
        label->removeFromParent();
    }
    rig.stepFrames(1);
    return 0;
}
