// Callback selectors: member pointers on Object, compared with ==.
#pragma once

namespace engine {

class Object;
class Node;
class HttpClient;
class HttpResponse;

// Events a Control reports; values are bits so that one target can take several.
enum class ControlEvent : unsigned {
    None = 0,
    TouchDown = 1u << 0,
    TouchDragInside = 1u << 1,
    TouchDragOutside = 1u << 2,
    TouchDragEnter = 1u << 3,
    TouchDragExit = 1u << 4,
    TouchUpInside = 1u << 5,
    TouchUpOutside = 1u << 6,
    TouchCancel = 1u << 7,
    ValueChanged = 1u << 8,
};
inline ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool hasEvent(ControlEvent set, ControlEvent e) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(e)) != 0;
}

typedef void (Object::*VoidSelector)();
typedef void (Object::*ObjectSelector)(Object*);
typedef ObjectSelector NotificationSelector;
typedef void (Object::*TickSelector)(float dt);
typedef void (Object::*NodeSelector)(Node*);
typedef void (Object::*NodeDataSelector)(Node*, void*);
typedef void (Object::*HttpSelector)(HttpClient*, HttpResponse*);
typedef void (Object::*ControlSelector)(Object* sender, ControlEvent event);

// selector<VoidSelector>(&Game::f): converts a member of a class derived from Object.
template <class S, class F>
S selector(F f) {
    return static_cast<S>(f);
}

}  // namespace engine
