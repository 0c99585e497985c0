// Menus and their items.
#include "engine/ui/Menu.h"

#include "engine/base/Array.h"
#include "engine/scene/Director.h"
#include "ui/WidgetSupport.h"

namespace engine {

// Lets one touch at a time pick a menu item and act on release. An item keeps up to three images
// as children and shows at most one, chosen by its enabled and selected state. The menu looks up
// the item under the finger on each move, marks it through select(), and activates it if the
// finger lifts while still on it. m_tracking stays true from an accepted touch until its end, its
// cancellation or the menu's exit.
MenuItem::MenuItem() { setAnchorPoint(Point(0.5f, 0.5f)); }

MenuItem::~MenuItem() {
    // Gives back the references that replaceImage() took.
    for (Node* image : {m_normal, m_selected, m_disabled})
        if (image) image->release();
}

MenuItem* MenuItem::create() { return create(nullptr, nullptr, nullptr, nullptr, nullptr); }

MenuItem* MenuItem::create(Object* target, ObjectSelector selector) {
    return create(nullptr, nullptr, nullptr, target, selector);
}

MenuItem* MenuItem::create(Node* normal, Node* selected, Node* disabled, Object* target,
                           ObjectSelector selector) {
    auto* item = new MenuItem();
    return finishCreate(item, item->initWithImages(normal, selected, disabled, target, selector));
}

bool MenuItem::initWithImages(Node* normal, Node* selected, Node* disabled, Object* target,
                              ObjectSelector selector) {
    if (!Node::init()) return false;
    setCallback(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItem::setCallback(Object* target, ObjectSelector selector) {
    m_target = target;
    m_selector = selector;
}

void MenuItem::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again has to stop here: the release below could destroy it before it
    // is retained anew.
    if (slot == image) return;
    if (slot) {
        removeChild(slot, true);
        slot->release();
    }
    slot = image;
    if (image) {
        image->retain();
        image->setAnchorPoint(Point());
        image->setPosition(Point());
        addChild(image);
    }
    // Needed for a null image too: when the shown image is taken away, the normal one has to come
    // back.
    updateImages();
}

void MenuItem::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    // Only the normal image sets the size, and with it the area that Menu tests for touches.
    // Clearing the image keeps the last size.
    if (m_normal) setContentSize(m_normal->getContentSize());
}

void MenuItem::setSelectedImage(Node* image) { replaceImage(m_selected, image); }
void MenuItem::setDisabledImage(Node* image) { replaceImage(m_disabled, image); }

void MenuItem::updateImages() {
    // The normal image stands in for a missing selected or disabled one. A disabled item does not
    // show its selected image, even while marked.
    Node* shown = m_normal;
    if (!m_enabled && m_disabled)
        shown = m_disabled;
    else if (m_enabled && m_isSelected && m_selected)
        shown = m_selected;
    for (Node* image : {m_normal, m_selected, m_disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItem::selected() {
    m_isSelected = true;
    updateImages();
}

void MenuItem::unselected() {
    m_isSelected = false;
    updateImages();
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    updateImages();
}

void MenuItem::activate() {
    if (!m_enabled || !m_target || !m_selector) return;
    // The callback may remove this item from its menu and drop the last reference to it.
    RefPtr<MenuItem> hold(this);
    (m_target->*m_selector)(this);
}

Menu* Menu::create() { return create({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    auto* menu = new Menu();
    return finishCreate(menu, menu->initWithItems(std::vector<MenuItem*>(items)));
}

Menu* Menu::createWithArray(Array* items) {
    // A null array gives an empty menu, and objects that are not menu items are left out.
    std::vector<MenuItem*> list;
    if (items)
        for (Object* o : *items)
            if (auto* item = dynamic_cast<MenuItem*>(o)) list.push_back(item);
    auto* menu = new Menu();
    return finishCreate(menu, menu->initWithItems(list));
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(kMenuTouchPriority);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    Size win = Director::getInstance()->getWinSize();
    setPosition(Point(win.width / 2, win.height / 2));
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Point local = widget::touchInNodeSpace(this, touch);
    const std::vector<Object*>& children = getChildren()->data();
    // Goes from the last child to the first, so the later of two overlapping items wins. Hidden
    // and disabled items are passed over, which lets an item beneath them take the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->boundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

// Keeps at most one item marked, by unmarking the old one before the new one. Null only unmarks.
void Menu::select(MenuItem* item) {
    if (m_selectedItem == item) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (item) item->selected();
}

bool Menu::touchBegan(Touch* touch) {
    // While one finger is followed, a second one is refused.
    if (m_tracking || !m_enabled || !widget::isShownInTree(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    // Off all items this marks nothing, and on another item the mark moves there. The touch may
    // therefore end on a different item from the one it began on.
    if (m_tracking) select(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch) {
    if (!m_tracking) return;
    // Tracking and mark are reset before activate(), so the callback finds the menu ready for a
    // new touch. The item is held in a RefPtr because select(nullptr) forgets it.
    m_tracking = false;
    RefPtr<MenuItem> item = m_selectedItem;
    select(nullptr);
    // Only a release on the item still pressed counts.
    if (item && itemForTouch(touch) == item) item->activate();
}

void Menu::touchCancelled(Touch* /*touch*/) {
    m_tracking = false;
    select(nullptr);
}

void Menu::onExit() {
    // Without this, a menu that leaves the scene during a press could keep m_tracking set and
    // refuse touches once it is back.
    m_tracking = false;
    select(nullptr);
    Layer::onExit();
}

}  // namespace engine
