// The story player's shared tables (pictures and named effects) and the one way to play a script.
#pragma once

#include <map>
#include <string>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"
#include "engine/base/Selector.h"

struct _xmlDoc;
struct _xmlNode;

class ZyStoryManager : public engine::Object, public ZySingleton<ZyStoryManager> {
public:
    ~ZyStoryManager() override;

    // Loads "advres.xml" and "adveffect.xml" and makes the manager ready; the login road runs it
    // once the package is mounted. A missing table leaves it empty.
    void init();
    bool isReady() const { return m_ready; }

    // Plays the script over the running screen and calls the target back when it ends. False,
    // with nothing shown, the callback not called and one log line, for an empty name, a manager
    // that is not ready, or a script that does not open: the caller then goes on without pausing.
    bool ShowAdvDlgWndByFile(const std::string& file, bool skippable, engine::Object* target,
                             engine::VoidSelector selector);

    // The file of a picture name, or null.
    const std::string* GetResFile(const std::string& name) const;
    // The effect table's root element, or null.
    const _xmlNode* GetEffectXml() const;

    // The picture table: root "AdvRes", "Img" elements with "Name" and "ID"; replaces the table.
    void LoadAdvResFile(const std::string& file);
    // The effect table, kept whole; a file that gives no document leaves none.
    void LoadAdvEffectFile(const std::string& file);

private:
    friend class engine::Singleton<ZyStoryManager>;
    ZyStoryManager() = default;

    bool m_ready = false;
    std::map<std::string, std::string> m_pictures;
    _xmlDoc* m_effects = nullptr;
};
