// The game's singletons: made on first use, purged with the engine's at the end of a run or test.
#pragma once

#include <type_traits>

#include "engine/Object.h"

// Gives `T` its static sharedInstance and purgeInstance. The first call makes the one instance
// and registers its purge; the purge releases an engine object and deletes any other. A class
// with a private constructor befriends ZySingleton<T>.
template <class T>
class ZySingleton {
public:
    static T* sharedInstance() {
        if (!sm_instance) {
            sm_instance = new T();
            engine::registerPurge(&ZySingleton::purgeInstance);
        }
        return sm_instance;
    }

    static void purgeInstance() {
        T* instance = sm_instance;
        sm_instance = nullptr;
        if constexpr (std::is_base_of<engine::Object, T>::value) {
            if (instance) instance->release();
        } else {
            delete instance;
        }
    }

protected:
    ZySingleton() = default;

private:
    static T* sm_instance;
};

template <class T>
T* ZySingleton<T>::sm_instance = nullptr;
