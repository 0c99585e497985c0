// The game's scroll view.
#include "Global/UI/ZyScrollView.h"

#include "Global/Manager/SceneManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

ZyScrollView* ZyScrollView::create() {
    auto* view = new ZyScrollView();
    return engine::finishCreate(view, view->init());
}

void ZyScrollView::registerWithTouchDispatcher() {
    // A smaller number is asked first, hence the subtraction. The value is read once, on
    // registration, and does not follow layers whose priority changes later.
    m_registeredPriority = SceneManager::sharedInstance()->getCurLayerTopPriority() - 1;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, m_registeredPriority, true);
}
