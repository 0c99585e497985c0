// The random-name store: surnames and given names from "randomname.xml", drawn with lrand48.
#pragma once

#include <string>
#include <vector>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

class ZyRandNameHelper : public engine::Object, public ZySingleton<ZyRandNameHelper> {
public:
    static constexpr const char* kFileName = "randomname.xml";

    // Appends the names of "randomname.xml"; a file that cannot be read adds nothing, with one
    // log line.
    void ParseDisStrFile();
    // Appends the names of a document held in memory: under "Surnames" and "Subnames", every
    // child with a non-empty "Desp". False when the bytes give no document.
    bool ParseDisStrData(const std::string& bytes);
    // A surname followed by a given name, the surname drawn first; empty while either list is.
    std::string GetRandName() const;

    const std::vector<std::string>& getSurnames() const { return m_surnames; }
    const std::vector<std::string>& getSubnames() const { return m_subnames; }

private:
    friend class engine::Singleton<ZyRandNameHelper>;
    ZyRandNameHelper() = default;

    std::vector<std::string> m_surnames;
    std::vector<std::string> m_subnames;
};
