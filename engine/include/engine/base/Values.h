// Boxed values: String, Integer, Double, Boolean and the ordered IntSet.
#pragma once

#include <set>
#include <string>

#include "engine/base/Object.h"

namespace engine {

// Boxes plain values as reference-counted objects, so that they can be shared and kept alive
// through retain and release. The contents stay mutable, and a change made through one holder is
// seen by all holders of the same object. IntSet stores its numbers in a std::set, so iteration
// runs in ascending order whatever the order of insertion.
class String : public Object {
public:
    static String* create(const std::string& value);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The pointer belongs to this object and goes stale after setString or once the object is
    // destroyed.
    const char* getCString() const { return m_value.c_str(); }
    const std::string& getString() const { return m_value; }
    void setString(const std::string& value) { m_value = value; }
    // Counts bytes, not characters: a two-byte UTF-8 letter adds 2.
    std::size_t length() const { return m_value.size(); }
    // Leading number as atoi/atof read it; 0 when there is none.
    int intValue() const;
    double doubleValue() const;
    // Compares text, not identity; null is never equal.
    bool isEqual(const String* other) const { return other && other->m_value == m_value; }

private:
    std::string m_value;
};

class Integer : public Object {
public:
    static Integer* create(int value);
    int getValue() const { return m_value; }
    void setValue(int value) { m_value = value; }

private:
    int m_value = 0;
};

class Double : public Object {
public:
    static Double* create(double value);
    double getValue() const { return m_value; }
    void setValue(double value) { m_value = value; }

private:
    double m_value = 0;
};

class Boolean : public Object {
public:
    static Boolean* create(bool value);
    bool getValue() const { return m_value; }
    void setValue(bool value) { m_value = value; }

private:
    bool m_value = false;
};

class IntSet : public Object {
public:
    static IntSet* create();
    // Adding a value already present changes nothing, so adding 5 twice leaves count() at 1.
    void addValue(int v) { m_values.insert(v); }
    void removeValue(int v) { m_values.erase(v); }
    bool containsValue(int v) const { return m_values.count(v) != 0; }
    std::size_t count() const { return m_values.size(); }
    void removeAll() { m_values.clear(); }
    // Removing the element an iterator stands on invalidates that iterator, so don't call
    // removeValue on the current value inside a range-for.
    std::set<int>::const_iterator begin() const { return m_values.begin(); }
    std::set<int>::const_iterator end() const { return m_values.end(); }

private:
    std::set<int> m_values;
};

}  // namespace engine
