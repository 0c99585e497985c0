// Ordered container of retained objects.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class Array : public Object {
public:
    static Array* create();
    static Array* createWithCapacity(unsigned capacity);
    static Array* createWithArray(const Array* other);
    ~Array() override;

    unsigned count() const { return static_cast<unsigned>(m_items.size()); }
    // Null when the index is out of range.
    Object* objectAtIndex(unsigned index) const;
    template <class T>
    T* objectAtIndexAs(unsigned index) const {
        return dynamic_cast<T*>(objectAtIndex(index));
    }
    Object* lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }
    bool containsObject(const Object* object) const { return indexOfObject(object) >= 0; }
    // -1 when absent.
    int indexOfObject(const Object* object) const;

    void addObject(Object* object);
    void addObjectsFromArray(const Array* other);
    // An index past the end appends.
    void insertObject(Object* object, unsigned index);
    // Removes the first occurrence; nothing when absent.
    void removeObject(Object* object);
    void removeObjectAtIndex(unsigned index);
    void removeLastObject();
    void removeAllObjects();
    void replaceObjectAtIndex(unsigned index, Object* object);
    void exchangeObjectAtIndex(unsigned a, unsigned b);
    void reverseObjects();
    // Stable sort by a strict weak order.
    void sort(const std::function<bool(Object*, Object*)>& less);

    // A copy of the current elements, for walks that may change the array.
    std::vector<Object*> snapshot() const { return m_items; }
    const std::vector<Object*>& data() const { return m_items; }
    std::vector<Object*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Object*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<Object*> m_items;
};

}  // namespace engine
