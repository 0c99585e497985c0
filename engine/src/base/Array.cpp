// Array of retained objects.
#include "engine/base/Array.h"

#include <algorithm>

namespace engine {

// An ordered list that owns one reference for each slot: adding retains, removing releases, and an
// object added twice is retained twice. Nulls are ignored on the way in, and a bad index gives
// null or does nothing, except in insertObject(), which appends. Reordering leaves the references
// alone.
Array* Array::create() { return finishCreate(new Array(), true); }

Array* Array::createWithCapacity(unsigned capacity) {
    Array* a = new Array();
    a->m_items.reserve(capacity);
    return finishCreate(a, true);
}

Array* Array::createWithArray(const Array* other) {
    Array* a = new Array();
    a->addObjectsFromArray(other);
    return finishCreate(a, true);
}

Array::~Array() { removeAllObjects(); }

Object* Array::objectAtIndex(unsigned index) const {
    return index < m_items.size() ? m_items[index] : nullptr;
}

int Array::indexOfObject(const Object* object) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == object) return static_cast<int>(i);
    return -1;
}

void Array::addObject(Object* object) {
    if (!object) return;
    object->retain();
    m_items.push_back(object);
}

void Array::addObjectsFromArray(const Array* other) {
    if (!other) return;
    // Walks a snapshot so that adding an array to itself ends: A, B becomes A, B, A, B.
    for (Object* o : other->snapshot()) addObject(o);
}

void Array::insertObject(Object* object, unsigned index) {
    if (!object) return;
    object->retain();
    if (index >= m_items.size())
        m_items.push_back(object);
    else
        m_items.insert(m_items.begin() + index, object);
}

void Array::removeObject(Object* object) {
    int i = indexOfObject(object);
    // Takes out the first match only; later duplicates stay.
    if (i >= 0) removeObjectAtIndex(static_cast<unsigned>(i));
}

void Array::removeObjectAtIndex(unsigned index) {
    if (index >= m_items.size()) return;
    Object* o = m_items[index];
    m_items.erase(m_items.begin() + index);
    // Released last, since this may destroy the object and its destructor could reach back into
    // this array.
    o->release();
}

void Array::removeLastObject() {
    if (!m_items.empty()) removeObjectAtIndex(count() - 1);
}

void Array::removeAllObjects() {
    std::vector<Object*> items;
    // The list is emptied before any release, for the same reason.
    items.swap(m_items);
    for (Object* o : items) o->release();
}

void Array::replaceObjectAtIndex(unsigned index, Object* object) {
    if (index >= m_items.size() || !object) return;
    // Retaining first keeps the object alive when it replaces itself.
    object->retain();
    Object* old = m_items[index];
    m_items[index] = object;
    old->release();
}

void Array::exchangeObjectAtIndex(unsigned a, unsigned b) {
    if (a < m_items.size() && b < m_items.size()) std::swap(m_items[a], m_items[b]);
}

void Array::reverseObjects() { std::reverse(m_items.begin(), m_items.end()); }

void Array::sort(const std::function<bool(Object*, Object*)>& less) {
    // Stable, so objects that compare equal keep their order.
    std::stable_sort(m_items.begin(), m_items.end(), less);
}

}  // namespace engine
