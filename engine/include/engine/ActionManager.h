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
    // Removing does not call stop(): the action is dropped where it stands.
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

private:
    struct Entry;
    struct Element;

    Element* find(Node* target) const;
    void sweep();

    std::vector<std::unique_ptr<Element>> m_elements;  // in the order targets were first seen
    std::unordered_map<Node*, Element*> m_index;
    uint64_t m_pass = 0;
    bool m_updating = false;
};

}  // namespace engine
