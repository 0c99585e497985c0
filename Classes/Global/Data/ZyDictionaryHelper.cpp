// Length-prefixed key/value property files in the document directory, and their two users.
#include "Global/Data/ZyDictionaryHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "Global/Utils/CommonFunctions.h"

const char* const kUserInfoUserIdKey = "UserId";
const char* const kUserInfoUserEIdKey = "UserEId";
const char* const kUserInfoServiceVersionKey = "ServiceVersion";
const char* const kUserInfoTutorialStepKey = "UserTutorialStep";
const char* const kUserSettingBgMusicKey = "UserSetting_BgMusicEnable";
const char* const kUserSettingEffectKey = "UserSetting_EffectEnable";
const char* const kUserSettingStoryKey = "UserSetting_StoryEnable";
const char* const kUserSettingLabelShadowKey = "UserSetting_LabelShadowEnable";

namespace {

struct Record {
    std::string key;
    std::string value;
};

// The records that parse, in file order; `end` is where the well-formed part of the file stops.
struct Scan {
    std::vector<Record> records;
    std::size_t end = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads "<digits> <bytes>" at `pos`. A length is bounded by what is left of the file, so a
// corrupt length ends the scan instead of asking for memory.
bool readField(const std::string& bytes, std::size_t& pos, std::string& out) {
    std::size_t p = pos;
    while (p < bytes.size() && isBlank(bytes[p])) ++p;
    if (p >= bytes.size() || bytes[p] < '0' || bytes[p] > '9') return false;
    std::size_t length = 0;
    while (p < bytes.size() && bytes[p] >= '0' && bytes[p] <= '9') {
        length = length * 10 + static_cast<std::size_t>(bytes[p] - '0');
        if (length > bytes.size()) return false;
        ++p;
    }
    if (p >= bytes.size()) return false;
    ++p;  // the one separator byte
    if (length > bytes.size() - p) return false;
    out.assign(bytes, p, length);
    pos = p + length;
    return true;
}

Scan scanRecords(const std::string& bytes) {
    Scan scan;
    std::size_t pos = 0;
    for (;;) {
        Record record;
        if (!readField(bytes, pos, record.key) || !readField(bytes, pos, record.value)) break;
        scan.records.push_back(std::move(record));
        if (pos < bytes.size() && bytes[pos] == ' ') ++pos;
        scan.end = pos;
    }
    return scan;
}

void appendField(std::string& out, const std::string& field) {
    out += std::to_string(field.size());
    out += ' ';
    out += field;
    out += ' ';
}

std::string encodeRecord(const std::string& key, const std::string& value) {
    std::string out;
    appendField(out, key);
    appendField(out, value);
    return out;
}

// The records written out with `value` in every record of `key`; false when none has that key.
bool rewriteRecords(const std::vector<Record>& records, const std::string& key,
                    const std::string& value, std::string& out) {
    bool matched = false;
    out.clear();
    for (const Record& r : records) {
        bool hit = r.key == key;
        matched = matched || hit;
        out += encodeRecord(r.key, hit ? value : r.value);
    }
    return matched;
}

enum class FileRead { kRead, kMissing, kFailed };

// The whole file. A file that exists but cannot be read is told apart from a missing one, so
// that a write never replaces content it could not see.
FileRead readFile(const std::string& path, std::string& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return errno == ENOENT ? FileRead::kMissing : FileRead::kFailed;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok ? FileRead::kRead : FileRead::kFailed;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

std::string ZyDictionaryHelper::getDocumentFilePath(const std::string& name) const {
    return getDocumentPath() + name;
}

bool ZyDictionaryHelper::setProperty(const std::string& key, const std::string& value) {
    std::string bytes;
    if (readFile(getFilePath(), bytes) == FileRead::kFailed) return false;
    Scan scan = scanRecords(bytes);
    std::string out;
    if (rewriteRecords(scan.records, key, value, out)) return writeThroughTemp(out);
    // A torn tail would hide the new record from every later scan: append after the last good one.
    out = bytes.substr(0, scan.end);
    if (!out.empty() && out.back() != ' ') out += ' ';
    out += encodeRecord(key, value);
    return writeThroughTemp(out);
}

std::string ZyDictionaryHelper::getProperty(const std::string& key) const {
    std::string bytes;
    if (readFile(getFilePath(), bytes) != FileRead::kRead) return std::string();
    for (const Record& r : scanRecords(bytes).records) {
        if (r.key == key) return r.value;
    }
    return std::string();
}

bool ZyDictionaryHelper::setBoolProperty(const std::string& key, bool flag) {
    return setProperty(key, flag ? "true" : "false");
}

bool ZyDictionaryHelper::getBoolProperty(const std::string& key, bool defaultValue) const {
    std::string value = getProperty(key);
    if (value.empty()) return defaultValue;
    return value != "false";
}

bool ZyDictionaryHelper::isPropertyExist(const std::string& key) const {
    std::string bytes;
    if (readFile(getFilePath(), bytes) != FileRead::kRead) return false;
    for (const Record& r : scanRecords(bytes).records) {
        if (r.key == key) return true;
    }
    return false;
}

bool ZyDictionaryHelper::updataProperty(const std::string& key, const std::string& value) {
    std::string bytes;
    if (readFile(getFilePath(), bytes) != FileRead::kRead || bytes.empty()) return false;
    std::string out;
    return rewriteRecords(scanRecords(bytes).records, key, value, out) && writeThroughTemp(out);
}

void ZyDictionaryHelper::removeFile() {
    std::remove(getFilePath().c_str());
    std::remove(getTempFilePath().c_str());
}

bool ZyDictionaryHelper::commitTempFile() {
    std::string path = getFilePath();
    if (std::rename(getTempFilePath().c_str(), path.c_str()) != 0) return false;
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ZyDictionaryHelper::writeThroughTemp(const std::string& bytes) {
    std::string temp = getTempFilePath();
    // The file keeps its mode; a new one is private, as it holds account ids. The twin is made
    // afresh: a link or a file left at its name is removed, never written through.
    struct stat st;
    mode_t mode = ::stat(getFilePath().c_str(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0;  // past the umask
    for (std::size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    return commitTempFile();
}

// --- the two files

std::string ZyUserInfoHelper::getFilePath() const { return getDocumentFilePath("UserInfo"); }
std::string ZyUserInfoHelper::getTempFilePath() const {
    return getDocumentFilePath("UserInfoTemp");
}

engine::String* ZyUserInfoHelper::getUserId() const {
    return engine::String::create(getProperty(kUserInfoUserIdKey));
}

std::string ZyUserSettingHelper::getFilePath() const { return getDocumentFilePath("UserSetting"); }
std::string ZyUserSettingHelper::getTempFilePath() const {
    return getDocumentFilePath("UserSettingTemp");
}
