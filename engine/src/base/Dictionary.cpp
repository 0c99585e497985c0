// Keyed containers.
#include "engine/base/Dictionary.h"

namespace engine {

// Both factories build an empty container and pass it to finishCreate as already succeeded.
Dictionary* Dictionary::create() { return finishCreate(new Dictionary(), true); }
IntDictionary* IntDictionary::create() { return finishCreate(new IntDictionary(), true); }

}  // namespace engine
