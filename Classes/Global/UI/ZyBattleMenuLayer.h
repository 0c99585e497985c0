// The modal dialog of the whole program: alerts, confirmations, the input box, the network-error
// dialog and the pop-ups that screens assemble from its button builders.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"

namespace engine {
class EditBox;
}
class ZyButton;

class ZyBattleMenuLayer : public ZyNewLayer {
public:
    static constexpr int kInnerLayerTag = 337;
    static constexpr int kInnerLayerZOrder = 2;
    static constexpr int kDimTag = 4097;
    static constexpr int kDimZOrder = -2;
    static constexpr int kBoardTag = 4098;
    static constexpr int kBoardZOrder = -1;
    static constexpr int kDialogPriority = -50;
    static constexpr int kMinimumZOrder = 20;
    static constexpr float kLayoutGap = 20;
    static constexpr uint8_t kDimOpacity = 150;

    // The dialog spans the design size; the board goes behind the content when asked for.
    static ZyBattleMenuLayer* create(bool board, int offsetY, bool fullDim, bool animate);
    virtual bool initWithOffset(int offsetY, bool animate);
    ~ZyBattleMenuLayer() override;

    // The one- and two-argument forms add to the inner layer and lay it out again; the
    // three-argument form adds to the dialog itself.
    using ZyNewLayer::addChild;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    engine::Layer* getInnerLayer() const { return m_inner; }

    // Removes the dialog from its parent; the object is ignored.
    void removeMenuLayer(engine::Object* sender);
    // The callback a confirm (cancel) runs on the next frame, after which the dialog closes in
    // the same step. A parameter other than the dialog is kept alive until then.
    void setConfirmAction(engine::Object* target, engine::ObjectSelector selector,
                          engine::Object* parameter);
    void setCancelAction(engine::Object* target, engine::ObjectSelector selector,
                         engine::Object* parameter);
    bool hasConfirmAction() const { return m_confirm.target != nullptr; }
    bool hasCancelAction() const { return m_cancel.target != nullptr; }
    void confirmExit(engine::Object* sender);
    void cancelExit(engine::Object* sender);

    // Button builders; each adds one child to the inner layer.
    ZyButton* addConfirButton(engine::Object* target, engine::ObjectSelector selector,
                              engine::Object* parameter);
    engine::Node* addBMFntConfirmCancelButtons(
        engine::Object* target1, engine::ObjectSelector selector1, engine::Object* target2,
        engine::ObjectSelector selector2, engine::Object* parameter1, engine::Object* parameter2);
    engine::Node* addLableBMFntConfirmCancelButtons(
        const std::string& caption1, const std::string& caption2, engine::Object* target1,
        engine::ObjectSelector selector1, engine::Object* target2, engine::ObjectSelector selector2,
        engine::Object* closeTarget, engine::ObjectSelector closeSelector, bool enabled);
    engine::Node* addOnlyErrorButtn(engine::Object* target, engine::ObjectSelector selector,
                                    float height);

    // Stacks the inner layer's children at z 0 or more from the top down, centred, `gap` apart,
    // and sizes the board to them.
    void alignItemsVerticallyWithPadding(float gap);

    // Makes the dialog more urgent than anything on the current screen: 2 below the most urgent
    // priority there when that one is lower than the dialog's. Called before the dialog enters,
    // since its buttons register relative to it then.
    void takeScreenPriority();

    // Ready-made dialogs.
    static ZyBattleMenuLayer* createNetWorkErrorMenu();
    // Shown on the current screen; with none, the dialog is dropped.
    static void showAlert(const std::string& text, float fontSize, engine::Object* target = nullptr,
                          engine::ObjectSelector selector = nullptr,
                          engine::Object* parameter = nullptr, bool wrap = false, int offsetY = 0,
                          int alignment = 1, bool fullDim = true);
    static void showConfirm(const std::string& text, float fontSize, engine::Object* target1,
                            engine::ObjectSelector selector1, engine::Object* parameter1,
                            engine::Object* target2, engine::ObjectSelector selector2,
                            engine::Object* parameter2, bool wrap, int offsetY, int alignment);
    // Confirm hands the edit box to the callback; empty image names take the defaults.
    static ZyBattleMenuLayer* showInputBox(const std::string& title, float titleFontSize,
                                           int maxLength, engine::Object* target,
                                           engine::ObjectSelector selector,
                                           const std::string& boardImage = "",
                                           const std::string& textBoxImage = "");

    // f x floor((W - 105) / f) on whole numbers.
    static int wrapWidth(float fontSize, float width);
    // One label, or with the wrap flag and two lines or more a block of one label per line.
    static engine::Node* textBlock(const std::string& text, float fontSize, bool wrap,
                                   int alignment, float width);

    void onEnter() override;
    void onExit() override;

protected:
    ZyBattleMenuLayer();

private:
    struct StoredCall {
        engine::Object* target = nullptr;
        engine::ObjectSelector selector = nullptr;
        engine::Object* parameter = nullptr;  // the dialog itself, or a retained object
        engine::RefPtr<engine::Object> held;
    };
    void store(StoredCall& call, engine::Object* target, engine::ObjectSelector selector,
               engine::Object* parameter);
    void runStored(StoredCall& call);
    // The button of `caption` bound to the stored action, or to closing when it has none.
    ZyButton* actionButton(int caption, bool confirm, engine::Object* target,
                           engine::ObjectSelector selector, engine::Object* parameter);
    // The priority rule and the z rule, then shown on the current screen.
    static void placeAndShow(ZyBattleMenuLayer* dialog);

    engine::Layer* m_inner = nullptr;
    bool m_board = false;
    StoredCall m_confirm;
    StoredCall m_cancel;
    bool m_fullDim = true;
    bool m_animate = true;
};
