// Thread-local pool stacks.
#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <memory>

#include "engine/base/Object.h"

namespace engine {

namespace {
// Keeps a stack of pools for each thread and releases every object added to a pool once per
// addition when that pool drains, as its destructor also does. current() gives the newest pool
// still alive, or a base pool made on first need that lasts until the thread ends.
struct PoolStack {
    // Declared before base so that it is destroyed after it: the base pool's destructor still
    // searches this vector.
    std::vector<AutoreleasePool*> pools;
    std::unique_ptr<AutoreleasePool> base;
};
thread_local PoolStack t_stack;
thread_local bool t_makingBase = false;
}  // namespace

AutoreleasePool::AutoreleasePool() {
    if (!t_makingBase) t_stack.pools.push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& pools = t_stack.pools;
    auto it = std::find(pools.begin(), pools.end(), this);
    if (it != pools.end()) pools.erase(it);
}

void AutoreleasePool::addObject(Object* object) { m_objects.push_back(object); }

bool AutoreleasePool::contains(const Object* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void AutoreleasePool::drain() {
    while (!m_objects.empty()) {
        std::vector<Object*> batch;
        // A release may add more objects to this pool, so the loop walks a detached batch and the
        // outer loop picks up the newcomers.
        batch.swap(m_objects);
        for (Object* o : batch) o->release();
    }
}

AutoreleasePool* AutoreleasePool::current() {
    if (!t_stack.pools.empty()) return t_stack.pools.back();
    if (!t_stack.base) {
        t_makingBase = true;
        t_stack.base.reset(new AutoreleasePool());
        t_makingBase = false;
    }
    return t_stack.base.get();
}

}  // namespace engine
