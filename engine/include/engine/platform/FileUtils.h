// File search and whole-file reads: memory overlay, writable directory, then resource roots.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void purge();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Always ends with "/" (empty until set).
    const std::string& getWritablePath() const { return m_writablePath; }
    void setWritablePath(const std::string& path);

    // Files that exist only in memory; tests use them as fixtures.
    void addMemoryFile(const std::string& name, const std::string& bytes);
    void removeMemoryFile(const std::string& name);
    void clearMemoryFiles();

    // The first match in search order, or the name itself when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Reads a whole file in binary; false when it cannot be read.
    bool getFileData(const std::string& name, std::string& out) const;
    // While on, a failed read shows a message box naming the file.
    void setMissingFileNotice(bool on) { m_missingFileNotice = on; }
    bool isMissingFileNotice() const { return m_missingFileNotice; }

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // `name` as a file next to `file` (a sheet beside its frame list, say): in the same
    // directory, unless `name` is absolute.
    static std::string pathBeside(const std::string& file, const std::string& name);
    // Writes a whole file through a temporary of its own beside it (a fresh random name, never
    // followed through a link) renamed into place, so a failed write leaves the old file whole
    // and several processes writing one file leave one whole version; the file gets `mode`.
    // False, with a log line, on failure, and the temporary removed.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes,
                                    unsigned mode = 0644);

private:
    bool findFile(const std::string& name, std::string& fullPath, bool& inMemory) const;

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    std::map<std::string, std::string> m_memoryFiles;
    bool m_missingFileNotice = false;
};

}  // namespace engine
