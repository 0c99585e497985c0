// The action manager; removals during an update mark entries that are swept after the walk.
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// The action an update is stepping, and whether it has been removed since its step began.
Action* g_steppedAction = nullptr;
bool g_steppedActionRemoved = false;
}  // namespace

struct ActionManager::Entry {
    Action* action;  // retained
    bool removed;
    uint64_t pass;  // the update it was added in; stepped from the next one
};

struct ActionManager::Element {
    Node* target;
    bool paused;
    bool cleared = false;  // every action was removed during this walk
    std::vector<Entry> entries;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Emptied first: a dying action may release a node that calls back in here.
    std::vector<std::unique_ptr<Element>> elements;
    elements.swap(m_elements);
    m_index.clear();
    for (auto& el : elements)
        for (Entry& e : el->entries) e.action->release();
}

ActionManager::Element* ActionManager::find(Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* el = find(target);
    if (!el) {
        m_elements.emplace_back(new Element{target, paused, false, {}});
        el = m_elements.back().get();
        m_index[target] = el;
    } else if (el->cleared) {
        // The target's actions were all dropped in this walk (it may even be a new node at
        // the same address): it starts afresh.
        el->cleared = false;
        el->paused = paused;
    }
    for (const Entry& e : el->entries) {
        if (e.action == action && !e.removed) {
            log("ActionManager: action already running on its target");
            return;
        }
    }
    action->retain();
    el->entries.push_back(Entry{action, false, m_updating ? m_pass : 0});
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& entry) {
    entry.removed = true;
    if (entry.action == g_steppedAction) g_steppedActionRemoved = true;
    ++m_marked;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& el : m_elements) {
        for (Entry& e : el->entries) {
            if (e.action == action && !e.removed) {
                markRemoved(e);
                settle(el.get());
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* el = find(target);
    if (!el) return;
    for (Entry& e : el->entries) {
        if (!e.removed && e.action->getTag() == tag) {
            markRemoved(e);
            break;
        }
    }
    settle(el);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* el = find(target);
    if (!el) return;
    for (Entry& e : el->entries)
        if (!e.removed) markRemoved(e);
    el->cleared = true;
    settle(el);
}

void ActionManager::removeAllActions() {
    for (auto& el : m_elements) {
        for (Entry& e : el->entries)
            if (!e.removed) markRemoved(e);
        el->cleared = true;
    }
    if (!m_updating) sweep();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* el = find(target);
    if (!el) return nullptr;
    for (const Entry& e : el->entries)
        if (!e.removed && e.action->getTag() == tag) return e.action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActions(Node* target) const {
    Element* el = find(target);
    if (!el) return 0;
    unsigned n = 0;
    for (const Entry& e : el->entries)
        if (!e.removed) ++n;
    return n;
}

bool ActionManager::isSteppedActionRemoved() { return g_steppedActionRemoved; }

void ActionManager::pauseTarget(Node* target) {
    if (Element* el = find(target)) el->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* el = find(target)) el->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Element* el = find(target);
    return el && el->paused;
}

void ActionManager::update(float dt) {
    ++m_pass;
    m_updating = true;
    std::size_t count = m_elements.size();
    for (std::size_t i = 0; i < count; ++i) {
        Element* el = m_elements[i].get();
        if (el->paused || el->cleared || el->entries.empty()) continue;
        // Held so that an action removing its own node with cleanup is safe.
        RefPtr<Node> target(el->target);
        for (std::size_t k = 0; k < el->entries.size(); ++k) {
            if (el->paused || el->cleared) break;
            Entry entry = el->entries[k];
            if (entry.removed || entry.pass == m_pass) continue;
            RefPtr<Action> action(entry.action);
            g_steppedAction = entry.action;
            g_steppedActionRemoved = false;
            action->step(dt);
            g_steppedAction = nullptr;
            g_steppedActionRemoved = false;
            if (!el->entries[k].removed && action->isDone()) {
                action->stop();
                markRemoved(el->entries[k]);
            }
        }
    }
    m_updating = false;
    sweep();
}

void ActionManager::settle(Element* el) {
    if (m_updating) return;
    std::vector<Action*> dropped;
    auto& entries = el->entries;
    for (const Entry& e : entries)
        if (e.removed) dropped.push_back(e.action);
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
        entries.end());
    m_marked -= std::min(m_marked, dropped.size());
    el->cleared = false;
    if (entries.empty()) {
        m_index.erase(el->target);
        ++m_marked;  // an empty element waits for the sweep
    }
    if (m_marked * 2 > m_elements.size()) sweep();
    // Released last: a dying action may release objects whose destructors call back in here.
    for (Action* a : dropped) a->release();
}

void ActionManager::sweep() {
    if (m_marked == 0) return;
    m_marked = 0;
    std::vector<Action*> dropped;
    for (auto& el : m_elements) {
        auto& entries = el->entries;
        for (Entry& e : entries)
            if (e.removed) dropped.push_back(e.action);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const Entry& e) { return e.removed; }),
                      entries.end());
        el->cleared = false;
    }
    m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                    [this](const std::unique_ptr<Element>& el) {
                                        if (!el->entries.empty()) return false;
                                        // An element emptied between updates left the index
                                        // already; its target may be there again with a new one.
                                        auto it = m_index.find(el->target);
                                        if (it != m_index.end() && it->second == el.get())
                                            m_index.erase(it);
                                        return true;
                                    }),
                     m_elements.end());
    // Released last: a dying action may release objects whose destructors call back in here.
    for (Action* a : dropped) a->release();
}

}  // namespace engine
