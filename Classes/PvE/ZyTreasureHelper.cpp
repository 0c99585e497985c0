// The map treasure-box cache: the boxes' texts in one blob ("TreasureBox") and a byte index.
#include "PvE/ZyTreasureHelper.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"
#include "engine/platform/FileUtils.h"

namespace {
// Packs the boxes of an answer into one file of joined texts and a second file noting where each
// text lies, so one box can be parsed without the others. Saving builds both in memory and writes
// the texts first; reading goes from the index entry to its slice of the texts. The offsets fit
// only the blob they were built with, so the two files must be replaced together.
const char kBoxFile[] = "TreasureBox";
const char kIndexFile[] = "TreasureBoxIndex";
}  // namespace

bool ZyTreasureHelper::saveTreasureInfo(const Json::Value& answer) {
    std::stringstream ss;
    std::string blob;
    Json::Value index(Json::objectValue);
    const Json::Value& version = jsonMember(answer, "version");
    if (version.isString()) index["version"] = version;
    Json::Value& entries = index["indexes"] = Json::Value(Json::arrayValue);
    const Json::Value& boxes = jsonMember(answer, "box_info");
    // An answer without boxes still reaches the writes below and leaves an empty blob and an empty
    // "indexes" list.
    if (boxes.isArray() || boxes.isObject()) {
        for (const Json::Value& box : boxes) {
            const std::string text = zycache::styledText(box);
            Json::Value entry(Json::objectValue);
            entry["mapID"] = convertValueToInt(ss, jsonMember(box, "box_map_id"));
            entry["positionID"] = convertValueToInt(ss, jsonMember(box, "box_position"));
            // The offset is the blob's size before this text joins it, so the append must stay
            // last: texts of 40 and 25 bytes are recorded as 0/40 and 40/25.
            entry["startPos"] = static_cast<Json::UInt64>(blob.size());
            entry["length"] = static_cast<Json::UInt64>(text.size());
            entries.append(entry);
            blob += text;
        }
    }
    return zycache::writeBytes(kBoxFile, blob) &&
           zycache::writeBytes(kIndexFile, zycache::styledText(index));
}

bool ZyTreasureHelper::readTreasureInfo(int mapId, int positionId, Json::Value& box) const {
    box = Json::Value();
    Json::Value index;
    if (zycache::read(kIndexFile, index) != zycache::ReadResult::kRead) return false;
    std::string blob;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = zycache::pathOf(kBoxFile);
    if (!files->isFileExist(path) || !files->getFileData(path, blob)) return false;
    const Json::Value& entries = jsonMember(index, "indexes");
    if (!entries.isArray()) return false;
    std::stringstream ss;
    for (const Json::Value& entry : entries) {
        if (convertValueToInt(ss, jsonMember(entry, "mapID")) != mapId ||
            convertValueToInt(ss, jsonMember(entry, "positionID")) != positionId)
            continue;
        // A local index: a range past the blob's end is cut to it.
        const int64_t size = static_cast<int64_t>(blob.size());
        // The start is clamped first because the length's limit depends on it. In a blob of 100
        // bytes, start 90 with length 30 gives 10 bytes; start 120 becomes 100 with length 0,
        // which substr still accepts.
        const int64_t start =
            std::clamp<int64_t>(convertValueToInt(ss, jsonMember(entry, "startPos")), 0, size);
        const int64_t length = std::clamp<int64_t>(
            convertValueToInt(ss, jsonMember(entry, "length")), 0, size - start);
        if (parseJsonText(blob.substr(static_cast<size_t>(start), static_cast<size_t>(length)),
                          box) &&
            box.isObject())
            return true;
        // The first entry for the position decides: if its text does not parse to an object, later
        // duplicates are not tried, and whatever the parse left in the box is cleared.
        box = Json::Value();
        return false;
    }
    return false;
}
