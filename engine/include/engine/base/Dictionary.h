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

    unsigned count() const { return static_cast<unsigned>(m_keys.size()); }
    Object* objectForKey(const Key& key) const {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second;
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
            Object* old = it->second;
            it->second = object;
            old->release();
        } else {
            m_map.emplace(key, object);
            m_keys.push_back(key);
        }
    }
    void removeObjectForKey(const Key& key) {
        auto it = m_map.find(key);
        if (it == m_map.end()) return;
        Object* old = it->second;
        m_map.erase(it);
        for (auto k = m_keys.begin(); k != m_keys.end(); ++k) {
            if (*k == key) {
                m_keys.erase(k);
                break;
            }
        }
        old->release();
    }
    void removeAllObjects() {
        std::unordered_map<Key, Object*> map;
        map.swap(m_map);
        m_keys.clear();
        for (auto& kv : map) kv.second->release();
    }
    // Keys in insertion order.
    const std::vector<Key>& allKeys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
    std::unordered_map<Key, Object*> m_map;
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
