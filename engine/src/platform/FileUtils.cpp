// File search and reads.
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/platform/MessageBox.h"

namespace engine {

namespace {
// Resolves names to bytes and replaces files on disk. Reads go through one lookup, findFile, which
// tries memory entries, then an absolute path as given, then the writable folder, then the search
// paths in the order they were added. The folder paths are stored with a trailing slash so that
// the lookup can join by plain concatenation. Writing does not use the lookup: it takes the path
// as given, fills a temporary file beside it and renames that over the target.
std::string withSlash(const std::string& p) {
    if (p.empty() || p.back() == '/') return p;
    return p + "/";
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A suffix no other writer picks: random bytes, else the process and a count of our own.
std::string randomSuffix() {
    static std::atomic<uint64_t> counter{0};
    uint64_t bits = 0;
    // GRND_NONBLOCK makes the call fail rather than wait while the kernel's random pool is not
    // ready.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
        bits = (static_cast<uint64_t>(::getpid()) << 32) ^ ++counter;
    // Sixteen hex digits for 64 bits, and the closing NUL.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// A fresh temporary beside `path`, made by this call alone: never one that exists, never through
// a link. -1 with errno set when none can be made.
int createTemporary(const std::string& path, unsigned mode, std::string& tmp) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmp = path + ".tmp-" + randomSuffix();
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name already taken is worth another suffix; a missing folder or a full disk would
        // fail the same way each time, so it returns at once with its errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

FileUtils* FileUtils::getInstance() { return Singleton<FileUtils>::instance(); }

void FileUtils::purge() { Singleton<FileUtils>::purge(); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) { m_searchPaths.push_back(withSlash(path)); }

void FileUtils::setWritablePath(const std::string& path) { m_writablePath = withSlash(path); }

void FileUtils::addMemoryFile(const std::string& name, const std::string& bytes) {
    m_memoryFiles[name] = bytes;
}

void FileUtils::removeMemoryFile(const std::string& name) { m_memoryFiles.erase(name); }

void FileUtils::clearMemoryFiles() { m_memoryFiles.clear(); }

bool FileUtils::findFile(const std::string& name, std::string& fullPath, bool& inMemory) const {
    inMemory = false;
    if (name.empty()) return false;
    // A memory entry matches by its exact name and hides a file of that name on disk, even when
    // the name is an absolute path.
    if (m_memoryFiles.count(name)) {
        fullPath = name;
        inMemory = true;
        return true;
    }
    if (isAbsolutePath(name)) {
        // Set even when the file turns out to be missing, so callers must go by the return value
        // and not by fullPath.
        fullPath = name;
        return isRegularFile(name);
    }
    if (!m_writablePath.empty() && isRegularFile(m_writablePath + name)) {
        fullPath = m_writablePath + name;
        return true;
    }
    for (auto& root : m_searchPaths) {
        if (isRegularFile(root + name)) {
            fullPath = root + name;
            return true;
        }
    }
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string full;
    bool mem = false;
    return findFile(name, full, mem) ? full : name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string full;
    bool mem = false;
    return findFile(name, full, mem);
}

bool FileUtils::getFileData(const std::string& name, std::string& out) const {
    std::string full;
    bool mem = false;
    bool found = findFile(name, full, mem);
    if (found && mem) {
        out = m_memoryFiles.at(full);
        return true;
    }
    if (found) {
        if (FILE* f = std::fopen(full.c_str(), "rb")) {
            // Filled apart from `out`, which keeps its old content when the read fails.
            std::string data;
            // Sized once from the file's length, so a large file is not copied as it grows.
            if (std::fseek(f, 0, SEEK_END) == 0) {
                const long length = std::ftell(f);
                // The length is only a hint for the reservation; the read loop below runs to the
                // end of the file whatever ftell said.
                if (length > 0) data.reserve(static_cast<std::size_t>(length));
                std::rewind(f);
            }
            char buf[65536];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
            // fread returns 0 both at the end and on an error, so the stream is asked which it was
            // before it is closed.
            bool ok = !std::ferror(f);
            std::fclose(f);
            if (ok) {
                out.swap(data);
                return true;
            }
        }
    }
    log("FileUtils: cannot read \"%s\"", name.c_str());
    if (m_missingFileNotice) {
        std::string text = "Get data from file(" + name + ") failed!";
        messageBox(text.c_str(), "Notification");
    }
    return false;
}

std::string FileUtils::pathBeside(const std::string& file, const std::string& name) {
    if (isAbsolutePath(name)) return name;
    // For file "ui/menu.plist" and name "a.png" the slash is at 2, and substr(0, 3) gives
    // "ui/a.png". A file without a slash leaves the name as it is.
    std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes,
                                    unsigned mode) {
    // Each writer has a temporary of its own: writers sharing the folder never undo each other,
    // and the rename puts one whole version in place.
    std::string tmp;
    int fd = createTemporary(path, mode, tmp);
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The mode given to open is cut by the process umask (0666 under 022 gives 0644); fchmod sets
    // the bits as asked.
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from `done` until the whole
        // content is out.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so that after a crash the final name does not stand
    // for content that never reached the disk.
    if (ok) ok = ::fsync(fd) == 0;
    // Kept now, because close and unlink may overwrite errno before the failure is logged.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The temporary lies in the target's own folder, since rename cannot move a file across file
    // systems.
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(err));
    }
    return ok;
}

}  // namespace engine
