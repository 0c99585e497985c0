// Display strings: the table of player-visible texts by id, read from "disstr.xml".
#pragma once

#include <map>
#include <string>

#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

// The id of a display string; callers pass fixed numbers.
typedef int Enum_Display_String;

class CGameData : public engine::Object, public ZySingleton<CGameData> {
public:
    // Reads "disstr.xml" through the engine's file utilities and adds its "Str" entries to the
    // table (a later duplicate id wins; ids the file lacks stay). The table is left as it was,
    // with one log line, when the file cannot be read or parsed.
    void ParseDisStrFile();
    // Adds the entries of an XML document held in memory; false when the bytes give no document.
    bool ParseDisStrData(const std::string& bytes);
    void ClearDisStr();
    // The text of an id, or "" for an id the table lacks; valid until the entry is replaced or
    // the table cleared, so callers copy it at once.
    const char* GetDisStr(Enum_Display_String id) const;
    std::size_t count() const { return m_table.size(); }

private:
    friend class engine::Singleton<CGameData>;
    CGameData() = default;

    std::string m_fileName;
    std::map<int, std::string> m_table;
};

// Display string `id` filled with the arguments through the checked formatter: on a mismatch
// between its conversions and the arguments, the text is given as it stands.
template <class... Args>
std::string ZyFormatDisStr(Enum_Display_String id, const Args&... args) {
    return ZySafeFormat(CGameData::sharedInstance()->GetDisStr(id), args...);
}
