// Keyed containers of retained objects that keep insertion order: text keys and integer keys.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

template <class Key>
class KeyedObjects : public Object {
public:
    ~KeyedObjects() override { removeAllObjects(); }

    unsigned count() const { return static_cast<unsigned>(m_map.size()); }
    Object* objectForKey(const Key& key) const {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second.object;
    }
    template <class T>
    T* objectForKeyAs(const Key& key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    bool containsKey(const Key& key) const { return m_map.count(key) != 0; }
    // Replacing a key keeps its place in the order; a null object removes the key.
    void setObject(Object* object, const Key& key) {
        if (!object) {
            removeObjectForKey(key);
            return;
        }
        object->retain();
        auto it = m_map.find(key);
        if (it != m_map.end()) {
            Object* old = it->second.object;
            it->second.object = object;
            old->release();
        } else {
            m_map.emplace(key, Entry{object, m_keys.size()});
            m_keys.push_back(key);
            m_removed.push_back(false);
        }
    }
    // Constant time: the key's place in the order is only marked, and the order is compacted
    // when it is next read or when most of it is marked.
    void removeObjectForKey(const Key& key) {
        auto it = m_map.find(key);
        if (it == m_map.end()) return;
        Object* old = it->second.object;
        m_removed[it->second.place] = true;
        ++m_removedCount;
        m_map.erase(it);
        if (m_removedCount > m_map.size()) compact();
        old->release();
    }
    void removeAllObjects() {
        std::unordered_map<Key, Entry> map;
        map.swap(m_map);
        m_keys.clear();
        m_removed.clear();
        m_removedCount = 0;
        for (auto& kv : map) kv.second.object->release();
    }
    // Keys in insertion order.
    const std::vector<Key>& allKeys() const {
        if (m_removedCount > 0) compact();
        return m_keys;
    }

private:
    struct Entry {
        Object* object;
        std::size_t place;  // in m_keys
    };

    void compact() const {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (m_removed[i]) continue;
            m_map.find(m_keys[i])->second.place = kept;
            if (kept != i) m_keys[kept] = std::move(m_keys[i]);
            ++kept;
        }
        m_keys.resize(kept);
        m_removed.assign(kept, false);
        m_removedCount = 0;
    }

    // The order, with removed keys marked until the next compaction.
    mutable std::vector<Key> m_keys;
    mutable std::vector<bool> m_removed;
    mutable std::size_t m_removedCount = 0;
    mutable std::unordered_map<Key, Entry> m_map;
};

class Dictionary : public KeyedObjects<std::string> {
public:
    static Dictionary* create();
};

class IntDictionary : public KeyedObjects<int> {
public:
    static IntDictionary* create();
};

}  // namespace engine
