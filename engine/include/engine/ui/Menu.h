// Menus: a layer of items, each firing its callback when a press is released on it.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Selector.h"
#include "engine/scene/Layer.h"

namespace engine {

class Array;

// Menus ask for touches before the layers and buttons around them.
constexpr int kMenuTouchPriority = -128;

// An item of a menu. It shows the image of its state (the selected one while pressed, the
// disabled one while disabled, each falling back to the normal one); any image may be null.
// Anchor (0.5, 0.5); the content size is the normal image's.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(Object* target, ObjectSelector selector);
    static MenuItem* create(Node* normal, Node* selected, Node* disabled, Object* target,
                            ObjectSelector selector);
    ~MenuItem() override;
    virtual bool initWithImages(Node* normal, Node* selected, Node* disabled, Object* target,
                                ObjectSelector selector);

    // The target is not retained; it is called with the item.
    void setCallback(Object* target, ObjectSelector selector);
    Object* getTarget() const { return m_target; }
    ObjectSelector getSelector() const { return m_selector; }

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selected; }
    Node* getDisabledImage() const { return m_disabled; }

    // Pressed or let go by the menu.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_isSelected; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_enabled; }
    // Runs the callback, when enabled.
    virtual void activate();

protected:
    MenuItem();

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();

    Object* m_target = nullptr;
    ObjectSelector m_selector = nullptr;
    Node* m_normal = nullptr;  // children of the item
    Node* m_selected = nullptr;
    Node* m_disabled = nullptr;
    bool m_isSelected = false;
    bool m_enabled = true;
};

// A layer at the window's centre (its items are placed from there) that takes one touch at a
// time at kMenuTouchPriority and swallows it. A press selects the enabled, visible item under
// it (the top one first); moving selects the item under the finger; the release runs the item
// when it ends on the item still selected.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(Array* items);
    bool init() override;
    virtual bool initWithItems(const std::vector<MenuItem*>& items);

    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    virtual bool isEnabled() const { return m_enabled; }
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    // A press in progress is dropped.
    void onExit() override;

protected:
    Menu() = default;
    // The top enabled, visible item under the touch, or null.
    virtual MenuItem* itemForTouch(Touch* touch) const;

private:
    void select(MenuItem* item);

    RefPtr<MenuItem> m_selectedItem;
    bool m_tracking = false;
    bool m_enabled = true;
};

}  // namespace engine
