// The application delegate.
#include "AppDelegate.h"

#include "engine/Object.h"

engine::Object* ZyCreateFirstScreen() { return nullptr; }
