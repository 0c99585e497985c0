// The resource manager stand-in: pet picture names.
#include "Global/Manager/ResourceManager.h"

#include <cstdio>

engine::String* ResourceManager::getPetFile(int looks) {
    char name[32];
    std::snprintf(name, sizeof name, "pet/pet%03d.png", looks);
    return engine::String::create(name);
}
