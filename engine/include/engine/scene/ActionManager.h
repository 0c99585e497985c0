// Runs the actions of every node, one step per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target; it is first stepped in the next update
    // (an action added during an update waits for the next frame). A target seen for the first
    // time starts paused or not as asked; otherwise it keeps its state.
    void addAction(Action* action, Node* target, bool paused);
    // Removing does not call stop(): the action is dropped where it stands. One removed during
    // its own step (by a call in it) takes no further part in that step: see below.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActions(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    // Steps every action of every unpaused target, holding target and action meanwhile; a done
    // action is stopped and removed.
    void update(float dt);
    // True once the action being stepped has been removed, until its step returns. Actions made
    // of parts (sequences, parallels, repeats) stop walking them then.
    static bool isSteppedActionRemoved();

private:
    struct Entry;
    struct Element;

    Element* find(Node* target) const;
    void markRemoved(Entry& entry);
    // Outside an update a removal is carried out at once for its own target: its actions are
    // released and an emptied target leaves the index, so that a new action makes it a new
    // arrival. The list itself is compacted after an update, or between updates once half of
    // it is empty, so that tearing down a large scene stays linear.
    void settle(Element* element);
    void sweep();

    std::vector<std::unique_ptr<Element>> m_elements;  // in the order targets were first seen
    std::unordered_map<Node*, Element*> m_index;
    // Entries marked during an update, and elements emptied since the last sweep.
    std::size_t m_marked = 0;
    uint64_t m_pass = 0;
    bool m_updating = false;
};

}  // namespace engine
