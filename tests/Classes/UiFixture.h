// Sheets for the widget tests: frame lists and their images, written into the rig's file overlay.
#pragma once

#include <string>
#include <vector>

#include "Global/UI/ZyButton.h"
#include "Global/UI/ZySprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Fixtures.h"
#include "engine/test/Rig.h"

namespace testui {

// A frame list "<base>.plist" over "<base>.png" with each frame w x h, side by side.
inline void addSheet(engine::test::Rig& rig, const std::string& base,
                     const std::vector<std::string>& frames, int w = 20, int h = 10) {
    std::string list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>frames</key>\n<dict>\n";
    int x = 0;
    for (const std::string& name : frames) {
        list += "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x) +
                "</integer><key>y</key><integer>0</integer><key>w</key><integer>" +
                std::to_string(w) + "</integer><key>h</key><integer>" + std::to_string(h) +
                "</integer></dict>\n";
        x += w;
    }
    list += "</dict>\n</dict>\n</plist>\n";
    rig.addFile(base + ".plist", list);
    rig.addFile(base + ".png", engine::test::pngHeader(x > 0 ? x : 1, h));
}

// The same, loaded into the frame cache.
inline void loadSheet(engine::test::Rig& rig, const std::string& base,
                      const std::vector<std::string>& frames, int w = 20, int h = 10) {
    addSheet(rig, base, frames, w, h);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist");
}

// Counts the presses of the buttons it is bound to.
struct Presses : engine::Object {
    static Presses* create() { return engine::finishCreate(new Presses(), true); }
    int count = 0;
    void onPress(engine::Object*) { ++count; }
};

// The sheet of the modal dialog's buttons, 179 x 46 each.
inline void loadDialogButtons(engine::test::Rig& rig) {
    loadSheet(rig, "dialog", {"zysortbutton_normal-179x46.png", "zysortbutton_selected-179x46.png"},
              179, 46);
}

// A button registered as the bottom menu's are, 100 above the layer that holds it, with a
// 100 x 80 picture centred on `at`; it counts its presses in `presses`.
inline ZyButton* menuButton(engine::test::Rig& rig, Presses* presses, const engine::Point& at) {
    loadSheet(rig, "menu", {"menu_button_normal.png", "menu_button_selected.png"}, 100, 80);
    ZyButton* button =
        ZyButton::create(ZySprite::createWithSpriteFrameName("menu_button_normal.png"),
                         ZySprite::createWithSpriteFrameName("menu_button_selected.png"), presses,
                         engine::selector<engine::ObjectSelector>(&Presses::onPress), 100);
    button->setPosition(at);
    return button;
}

}  // namespace testui
