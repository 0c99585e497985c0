// Pet head cells: a head picture with a blinking backdrop, element icons and a plus label, which
// remembers what it shows in its node tag so that only what changed is rebuilt.
#pragma once

#include <string>

#include "Global/UI/ZySprite.h"

class ZyButton;

// The backdrop: fades in and out over 0.8 s each, then waits 2.5 s, for ever while shown.
class ZyHeadCellBlinkBg : public ZySprite {
public:
    // Null when the image is missing.
    static ZyHeadCellBlinkBg* create(const std::string& imageFile);
    void onEnter() override;

protected:
    ZyHeadCellBlinkBg() = default;
};

class ZyHeadCellFactory {
public:
    // Marks in place of a picture number.
    static constexpr int kLooksEmpty = -1;
    static constexpr int kLooksRemove = -2;
    static constexpr int kLooksUnknown = -3;
    static constexpr int kBackdropTag = 1048;
    static constexpr int kMainElementTag = 1049;
    static constexpr int kSubElementTag = 1050;
    static constexpr int kAddedTag = 1060;

    static ZySprite* createSprite(int looks, int mainElement, int subElement, int added);
    static ZyButton* createButton(int looks, int mainElement, int subElement, int added);
    static void fixButton(ZyButton* button, int looks, int mainElement, int subElement, int added);
    static void fixSprite(ZySprite* cell, int looks, int mainElement, int subElement, int added);

    // (looks + 10) x 10000 + (main + 3) x 1000 + (sub + 3) x 100 + added; a value failing its
    // check (looks < -10, an element < -3, added outside 0..297) leaves its part 0.
    static int packTag(int looks, int mainElement, int subElement, int added);
    static int tagLooks(int tag) { return tag / 10000 - 10; }
    static int tagMainElement(int tag) { return tag % 10000 / 1000 - 3; }
    static int tagSubElement(int tag) { return tag % 1000 / 100 - 3; }
    static int tagAdded(int tag) { return tag % 100; }

    // Main-element icons are allowed until the first element frame is found missing.
    static bool sm_fixProp;

private:
    static void fixLooks(ZySprite* cell, int looks, int& tag);
    static void fixElements(ZySprite* cell, int mainElement, int subElement, int& tag);
    static void fixAdded(ZySprite* cell, int added, int& tag);
};
