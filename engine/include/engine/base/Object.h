// Reference-counted base object, the retaining smart pointer and the singleton purge registry.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// Counts start at 1 and are not atomic: an object belongs to one thread at a time.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    void retain();
    void release();
    Object* autorelease();
    unsigned int retainCount() const { return m_refCount; }

    // Objects alive right now; counted in debug builds only (-1 otherwise).
    static long liveCount();

private:
    unsigned int m_refCount = 1;
};

// Finishes a static factory: autoreleases the object when its initialisation succeeded,
// deletes it and gives null otherwise.
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Holds one retain on an object for as long as it lives.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) {  // NOLINT: implicit on purpose
        if (m_p) m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~RefPtr() {
        if (m_p) m_p->release();
    }
    RefPtr& operator=(T* p) {
        if (p) p->retain();
        if (m_p) m_p->release();
        m_p = p;
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o.m_p; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (m_p) m_p->release();
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    operator T*() const { return m_p; }  // NOLINT

private:
    T* m_p = nullptr;
};

// Every singleton, the engine's and the game's, registers its purge when it is first made.
// purgeAllSingletons runs them newest first and empties the registry, so each test starts clean.
// A plain function registered again (a singleton made again after a purge) stands in the list
// once, at the place of its latest registration, so the list does not grow over a run.
void registerPurge(std::function<void()> purge);
void purgeAllSingletons();

// The one instance of T, made on first use with its purge registered. A class keeps its own
// getInstance and purge and forwards them here; one with a private constructor or destructor
// befriends Singleton<T>.
template <class T>
class Singleton {
public:
    static T* instance() {
        if (!sm_instance) {
            sm_instance = new T();
            registerPurge(&Singleton::purge);
        }
        return sm_instance;
    }
    // The instance if there is one, without making it.
    static T* peek() { return sm_instance; }
    // Cleared before the delete: code the destructor runs finds no half-destroyed instance.
    // A reference-counted instance is released instead, so a holder elsewhere keeps it alive.
    static void purge() {
        T* instance = sm_instance;
        sm_instance = nullptr;
        if constexpr (std::is_base_of<Object, T>::value) {
            if (instance) instance->release();
        } else {
            delete instance;
        }
    }

private:
    static inline T* sm_instance = nullptr;
};

}  // namespace engine
