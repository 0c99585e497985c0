// Per-thread stack of autorelease pools; the run loop drains the main thread's pool every frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Object;

class AutoreleasePool {
public:
    // Opens a pool scope on the calling thread; the destructor drains it and closes the scope.
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Object* object);
    // Releases each pooled object once; objects autoreleased meanwhile are drained too.
    void drain();
    std::size_t size() const { return m_objects.size(); }
    bool contains(const Object* object) const;

    // The innermost pool of the calling thread; a base pool is made on first use.
    static AutoreleasePool* current();

private:
    std::vector<Object*> m_objects;
};

}  // namespace engine
