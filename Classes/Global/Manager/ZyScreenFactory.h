// The feature screens and pop-ups that the UI kit opens without knowing them: made by the screen
// factory the shell installs at start-up.
#pragma once

#include <string>

#include "Global/Data/ZyUiPort.h"
#include "engine/base/Selector.h"

namespace engine {
class Layer;
class Node;
class NodeLoaderLibrary;
}  // namespace engine
class ZyCardData;
class ZyLayer;
class ZyTreasureData;

// The screens of the go-to operations and of the game menu's buttons, and the battle screen.
enum ZyScreenKind : int {
    kZyScreenHomeMap = 0,  // the one home screen
    kZyScreenWorldMap,     // the map list
    kZyScreenMStoneStore,  // the magic-stone shop, shown in a navigation root
    kZyScreenCommonStore,
    kZyScreenTreasureBox,
    kZyScreenPetTeam,
    kZyScreenPetList,
    kZyScreenPetSell,
    kZyScreenActivity,
    kZyScreenSocial,
    kZyScreenBattle,
};

// Nothing installed, the neutral factory makes nothing and shows nothing.
class ZyScreenFactory {
public:
    // The installed factory, else the neutral one; never null.
    static ZyScreenFactory* current();
    // The shell's: in when no other is, out when it goes (ZyPortSlot).
    static void install(ZyScreenFactory* factory);
    static void uninstall(ZyScreenFactory* factory);

    // A new screen of the kind (the home screen: the one there is); null when none can be made.
    virtual ZyLayer* createScreen(ZyScreenKind kind) = 0;
    // The scrolling notice strip.
    virtual engine::Layer* createNoticeStrip() = 0;
    // A card's detail with its rarity banner of `stars`.
    virtual engine::Node* createCardDetail(ZyCardData* card, int stars) = 0;
    // The summon animation of `stars`, whose end calls `target`'s `selector` with `object`.
    virtual engine::Node* createSummonEffect(int stars, engine::Object* target,
                                             engine::ObjectSelector selector,
                                             engine::Object* object) = 0;
    virtual void showStorePopup(ZyStorePopup popup, ZyTreasureData* bundle,
                                const std::string& title) = 0;
    // The loaders of the feature screens' own node classes, added when the layout loader library
    // is made.
    virtual void addNodeLoaders(engine::NodeLoaderLibrary* library) = 0;

protected:
    virtual ~ZyScreenFactory() = default;
};
