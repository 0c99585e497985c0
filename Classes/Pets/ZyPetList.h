// The pet list screen: the whole bag in the pet grid, team members first, with the sale and the
// bag-extension buttons and the sort pop-up; a tap on a card opens the action pop-up with what
// the card allows (detail, reinforcement, evolution, extra evolution, taking equipment off). The
// reinforcement and evolution target pickers are built on it.
#pragma once

#include <vector>

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyAllPetList.h"

class ZyButton;
class ZyCardData;
class ZyEvolutionDetail;
class ZyPetSelectedPop;

class ZyPetList : public ZyLayer, public ZyFanOutScreen {
public:
    static constexpr int kGridTag = 888;
    static constexpr int kPopupTag = 123;
    static constexpr int kPopupZOrder = 17;
    static constexpr int kGuideTag = 100;
    static constexpr int kGuideZOrder = 18;
    static constexpr int kDetailZOrder = 99;
    static constexpr int kTipZOrder = 100;
    static constexpr int kSellPriorityOffset = 99;
    static constexpr int kExtendPriorityOffset = 20;
    // The evolution entry every extra-evolution result reads.
    static constexpr int kExtraEvolveEntry = 9999;

    static ZyPetList* create();
    ~ZyPetList() override;
    // The grid, the two buttons and the extra-evolution ids.
    bool init() override;

    // The pop-up's actions (SEL_BTN_TYPE) for a card, in button order: detail; reinforce unless a
    // pet of type 5 or 6 stands at its handbook maximum; the first of evolve (its evolution entry,
    // that of 9999 for an extra-evolution result, has a result), handbook evolution (its handbook
    // record lists evolutions) and extra evolution (an id of `extraIds`); remove equipment for an
    // equipment card someone wears; close.
    static std::vector<int> actionsFor(ZyCardData* card, engine::Array* extraIds);
    // A pet of type 5 or 6 at the maximum level of its handbook record: it grows no more.
    static bool isAtHandBookMaximum(ZyCardData* card);

    ZyAllPetList* getPetGrid() const { return m_grid; }
    ZyButton* getSellButton() const { return m_sellButton; }
    ZyButton* getExtendButton() const { return m_extendButton; }
    engine::Array* getExtraEvolveIds() const { return m_extraIds; }
    // The pop-up's dialog on the current root screen, and the pop-up in it; null when closed.
    static engine::Node* getPopMenu();
    static ZyPetSelectedPop* getSelectedPop();

    // The grid's owner callback: the action pop-up for the chosen card.
    virtual void selectPetCallback(engine::Object* grid);
    // The actions, on the grid's chosen card; each closes the pop-up.
    void popButton1Callback(engine::Object* sender);  // detail, editable
    void popButton2Callback(engine::Object* sender);  // reinforcement screen
    void popButton3Callback(engine::Object* sender);  // evolution screen
    void popButton4Callback(engine::Object* sender);  // close
    void popButton5Callback(engine::Object* sender);  // extra-evolution screen
    void RemoveEquip(engine::Object* sender);
    // The evolution screen for the grid's chosen card, with the entry of `confId` when it has a
    // result card.
    virtual void getMaterialDataSuccessCallback(int confId);
    void hidePopMenu();
    void sortDataPopLayer(engine::Object* sender);
    void sellButtonCallback(engine::Object* sender);
    void extendButtonCallback(engine::Object* sender);
    void updateTutorialShow(engine::Object* notification);

    void onEnter() override;
    void onExit() override;
    // Back on the last screen of its root goes home.
    void popOperationInRootLayerNotify() override;
    // The bag changed: the grid reloads and the extension button follows the capacity.
    void fanOutHeadInfo() override;

protected:
    ZyPetList() = default;
    // The grid of `kind` at the pickers' and the list's place (x 30 or 35, 240), H - 520 high.
    bool makeGrid(int kind, float x, int tag);
    // The card the grid has chosen; none fails the internal check.
    ZyCardData* chosenCard();
    // Pushes a screen over this one with the horizontal slide.
    void pushScreen(ZyLayer* screen);
    void openDetail(ZyCardData* card, bool editable);
    // What a picker adds to the evolution screen before it is pushed.
    virtual void prepareEvolution(ZyEvolutionDetail* /*detail*/) {}
    // The sort pop-up over the grid on the bottom bar's function button, shown; clearing takes
    // the caption away too. The bar never keeps this screen as its target once it has left.
    void bindSortButton();
    void clearSortButton();
    void releaseSortButton();
    void stopObserving();

    ZyAllPetList* m_grid = nullptr;
    bool m_observing = false;
    // The bar whose function button this screen binds.
    engine::RefPtr<ZyBottomBorder> m_sortBar;

private:
    void refreshExtendButton();
    void tutorialOnNextFrame();
    // The hole of the mask that leads to the team screen.
    engine::Point teamButtonHole() const;
    void addGuide(float w, float h, const engine::Point& at, int arrow, int text);

    ZyButton* m_sellButton = nullptr;
    ZyButton* m_extendButton = nullptr;
    engine::RefPtr<engine::Array> m_extraIds = engine::Array::create();
};
