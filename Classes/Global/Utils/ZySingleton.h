// The game's singletons: made on first use, purged with the engine's at the end of a run or test.
#pragma once

#include "engine/base/Object.h"

// Gives `T` its static sharedInstance and purgeInstance over the engine's one singleton helper: the
// first call makes the instance and registers its purge; the purge releases an engine object and
// deletes any other. A class with a private constructor befriends engine::Singleton<T>.
template <class T>
class ZySingleton {
public:
    static T* sharedInstance() { return engine::Singleton<T>::instance(); }
    static void purgeInstance() { engine::Singleton<T>::purge(); }

protected:
    ZySingleton() = default;
};
