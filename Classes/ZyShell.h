// The shell: the screen factory that makes the feature screens and pop-ups for the UI kit, and
// what the game hooks into the engine at start-up.
#pragma once

#include "Global/Manager/ZyScreenFactory.h"
#include "Global/Utils/ZySingleton.h"

class ZyShell : public ZyScreenFactory, public ZySingleton<ZyShell> {
public:
    // The game's wiring as at launch: the screen factory (the shell, while it lives), the screen
    // stack with the UI port it installs, and the bitmap-font page-name hook of the package file
    // system. The application runs it at launch; a test that opens screens runs it too.
    static void install();

    ZyLayer* createScreen(ZyScreenKind kind) override;
    engine::Layer* createNoticeStrip() override;
    engine::Node* createCardDetail(ZyCardData* card, int stars) override;
    engine::Node* createSummonEffect(int stars, engine::Object* target,
                                     engine::ObjectSelector selector,
                                     engine::Object* object) override;
    void showStorePopup(ZyStorePopup popup, ZyTreasureData* bundle,
                        const std::string& title) override;
    void addNodeLoaders(engine::NodeLoaderLibrary* library) override;

private:
    friend class engine::Singleton<ZyShell>;
    ZyShell();
    ~ZyShell() override;
};
