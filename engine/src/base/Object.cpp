// Reference counting, the live-object count and the purge registry.
#include "engine/base/Object.h"

#include <atomic>
#include <cassert>
#include <mutex>
#include <vector>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
#ifndef NDEBUG
// Implements reference counting, where the release that brings the count to zero deletes the
// object, and a mutex-guarded list of purge functions that purgeAllSingletons empties, newest
// first. Builds without NDEBUG also count live objects here.
std::atomic<long> g_liveObjects{0};
#endif
std::mutex& purgeMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& purges() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

Object::Object() {
#ifndef NDEBUG
    ++g_liveObjects;
#endif
}

// Delegating to the default constructor gives the copy its own count instead of the source's, and
// adds it to the live total.
Object::Object(const Object&) : Object() {}

Object::~Object() {
#ifndef NDEBUG
    --g_liveObjects;
#endif
}

void Object::retain() {
    assert(m_refCount > 0);
    ++m_refCount;
}

void Object::release() {
    assert(m_refCount > 0);
    if (--m_refCount == 0) delete this;
}

// Hands the caller's reference to the current pool without a retain; the pool's drain performs the
// matching release.
Object* Object::autorelease() {
    AutoreleasePool::current()->addObject(this);
    return this;
}

long Object::liveCount() {
#ifndef NDEBUG
    return g_liveObjects.load();
#else
    return -1;
#endif
}

void registerPurge(std::function<void()> purge) {
    std::lock_guard<std::mutex> lock(purgeMutex());
    auto& list = purges();
    // Only plain function pointers can be compared. One registered again moves to the end of the
    // list instead of running twice; other callables are simply appended.
    if (auto* fn = purge.target<void (*)()>()) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            auto* registered = it->target<void (*)()>();
            if (registered && *registered == *fn) {
                list.erase(it);
                break;
            }
        }
    }
    list.push_back(std::move(purge));
}

void purgeAllSingletons() {
    // A purge may make or purge other singletons; keep going until nothing is registered.
    for (;;) {
        std::function<void()> next;
        {
            // The lock ends with this block, before the purge runs, because a purge that calls
            // registerPurge would need the same mutex.
            std::lock_guard<std::mutex> lock(purgeMutex());
            if (purges().empty()) break;
            next = std::move(purges().back());
            purges().pop_back();
        }
        next();
    }
}

}  // namespace engine
