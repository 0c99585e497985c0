// The screen stack: one root screen per engine scene, the named-layer cache, the exit dialog of
// the back key, the notice strip and its moves, the badge and head-bar fan-outs and the go-to
// operations that dialog buttons call. The screens it opens come from the screen factory.
#pragma once

#include <string>

#include "Global/Manager/ZyUiKitPort.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"
#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
enum ZyScreenKind : int;
class ZyBattleMenuLayer;
class ZyGameMenu;
class ZyLayer;
class ZyNavigationController;

// Screen kinds of the world-map flags.
enum AllSenceType : int {
    kAllSenceTeam = 0,
    kAllSencePetList = 1,
    kAllSenceStore = 2,
    kAllSenceTreasureBox = 3,
    kAllSenceWelfare = 4,
    kAllSenceMail = 6,
    kAllSenceSetting = 7,
    kAllSenceCount = 8,
};

// A layer whose own touch priority the most-urgent walk skips while it still walks its
// children: the tutorial's guide mask.
class ZyTopPriorityExempt {
protected:
    virtual ~ZyTopPriorityExempt() = default;
};

// A screen the head-bar and badge fan-outs reach beside the game menus of the roots: the home
// screen through its own game menu, the top screen of the running navigation root through its
// own badges and lists.
class ZyFanOutScreen {
public:
    // The game menu the screen holds itself; null for none.
    virtual ZyGameMenu* fanOutGameMenu() const { return nullptr; }
    // Its own badges of a notification type (0..4).
    virtual void fanOutNotification(int /*type*/) {}
    // Its own lists after the player's figures changed.
    virtual void fanOutHeadInfo() {}

protected:
    virtual ~ZyFanOutScreen() = default;
};

extern const char* const kZyMainPageSceneKey;  // "ZyMainPageScene"

class SceneManager : public engine::Object,
                     public ZySingleton<SceneManager>,
                     public engine::KeyDelegate {
public:
    static constexpr int kNoticeStripZOrder = 100;
    static constexpr float kNoticeStripBattleY = -50;
    static constexpr int kExitDialogZOrder = 20;

    // Root screens.
    void pushLayer(ZyLayer* layer);
    void replaceLayer(ZyLayer* layer);
    // Wraps the screen in a new navigation controller, which becomes the root.
    void addNavigationLayer(ZyLayer* layer, bool bottomBar, int animationType);
    void popLayer();
    // None while there is no root.
    ZyLayer* getCurrentRunningLayer() const;
    unsigned getRootCount() const;
    // Adds a layer to the current root (detached first when it has a parent); a root not yet
    // running gets the layer entered by hand, so that it registers its touches.
    void addSubLayer(engine::Layer* layer, int zOrder, int tag);

    // Named layers, retained; "ZyMainPageScene" holds the home screen.
    void setLayer(ZyLayer* layer, const std::string& key);
    ZyLayer* layerForKey(const std::string& key) const;

    // The scrolling notice strip while one is shown: a new one replaces it on the running root
    // (a navigation root holds it itself; the screen shown in it decides the height), and every
    // switch of the root moves it into the new one.
    void showNoticeStrip();
    void removeNoticeStrip();
    engine::Layer* getNoticeStrip() const { return m_noticeStrip; }
    void setNoticeStrip(engine::Layer* strip) { m_noticeStrip = strip; }

    // Badges of a game-menu notification type 0..4; others are ignored.
    void updateNotifications(int type);
    void updateAllHeadInfo();
    // The observer of "PlayerDataUpdateNotification": a change of the current player's record
    // refreshes the head bars; another record's changes show nowhere.
    void playerDataUpdated(engine::Object* record);
    // The lowest touch priority in use on the current screen (0 or negative).
    int getCurLayerTopPriority() const;

    // The back key shows the exit dialog once.
    void keyBackClicked() override;
    bool isExitDialogShown() const;
    void goExitGame(engine::Object* sender);
    void cancelExit(engine::Object* sender);

    // Go-to operations: each first closes a dialog sender.
    void goHomeMap(engine::Object* sender);
    void goWorldMap(engine::Object* sender);
    void goStoreScene(engine::Object* sender);
    void goTreasureBox(engine::Object* sender);
    void goPetTeam(engine::Object* sender);
    void goActivityScene(engine::Object* sender);
    void goPetReinforceScene(engine::Object* sender);
    void goPetSellScene(engine::Object* sender);
    void goExtendPetBarracks(engine::Object* sender);

    // Written by screens on entry; nothing reads them.
    void setIsCurrentLayerWorldMap(bool flag, int kind);
    void setALLIsCurrentLayerWorldMap(bool flag);
    bool getIsCurrentLayerWorldMap(int kind) const;

private:
    friend class engine::Singleton<SceneManager>;
    SceneManager();
    ~SceneManager() override;

    void switchRoot(ZyLayer* root, ZyLayer* noticeScreen);
    void moveNoticeStrip(ZyLayer* into, ZyLayer* screen);
    ZyNavigationController* currentNavigationController() const;
    ZyFanOutScreen* homeScreen() const;
    // A new screen of the kind in a new navigation root with the bottom bar.
    void openInNavigation(ZyScreenKind kind, int animationType);
    static void closeDialogSender(engine::Object* sender);

    engine::Dictionary* m_named;
    engine::Array* m_roots;
    engine::RefPtr<ZyBattleMenuLayer> m_exitDialog;
    engine::RefPtr<engine::Layer> m_noticeStrip;
    bool m_worldMap[kAllSenceCount];
    // The UI port while the screen stack lives.
    ZyUiKitPort m_port;
};
