// Boxed values.
#include "engine/base/Values.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

// Boxes plain values in reference-counted objects. Each factory allocates, stores any value it was
// given and passes the object to finishCreate as already succeeded; createWithFormat renders its
// text first and then goes through create.
String* String::create(const std::string& value) {
    String* s = new String();
    s->m_value = value;
    return finishCreate(s, true);
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    return create(text);
}

// Parses the leading number only: "12px" gives 12, and text that starts with no number gives 0.
int String::intValue() const { return std::atoi(m_value.c_str()); }
double String::doubleValue() const { return std::atof(m_value.c_str()); }

Integer* Integer::create(int value) {
    Integer* o = new Integer();
    o->m_value = value;
    return finishCreate(o, true);
}

Double* Double::create(double value) {
    Double* o = new Double();
    o->m_value = value;
    return finishCreate(o, true);
}

Boolean* Boolean::create(bool value) {
    Boolean* o = new Boolean();
    o->m_value = value;
    return finishCreate(o, true);
}

IntSet* IntSet::create() { return finishCreate(new IntSet(), true); }

}  // namespace engine
