// The resource auto-update screen: fetches the update list, then each changed file, and reloads.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

// The update server's base URL, ending in "/"; a setting of the deployment.
extern std::string kUpdateServer;

constexpr const char* kUpdateListName = "AutoPatch.PList";
constexpr int kUpdateMaxFailures = 10;  // one more shows the alert and stops

class ZyHttpDownloadLayer : public ZyLayer {
public:
    // Starts the list's download at once.
    static ZyHttpDownloadLayer* create();
    ~ZyHttpDownloadLayer() override;

    // Runs once when the update ends, at once with null when it already has.
    void setUpdateFinishedCallback(engine::Object* target, engine::ObjectSelector selector);

    // The downloader's callbacks: an engine integer on success, null on failure.
    void checkUpdateCallback(engine::Object* result);
    void updateOneFileCallback(engine::Object* result);

    // One line of the list: deletes a "*delete*" file (false); true for a listed file that is
    // absent or whose MD5 differs. A name that could leave the writable directory is refused
    // and counted as a failure.
    bool needUpdate(const std::string& line);
    // One step of the file loop.
    void downloadOneFile();
    void update(float dt) override;

    // The tip of a carousel order value: display string 578..586 for 1..9, else 577.
    static std::string getShortTags(int order);

    // A file line of the list: "*delete*" or "MD5:" with 32 lower-case hexadecimal digits, the
    // name from character 9 up to two characters before the mark.
    struct UpdateLine {
        std::string name;
        std::string md5;
        bool remove = false;
    };
    // False for a line that names no file (no mark, no room for a name, a short digest).
    static bool parseUpdateLine(const std::string& line, UpdateLine* out);
    // A relative name of plain segments: not empty, not absolute, no ".." segment, no "\" or NUL.
    static bool isSafeUpdateName(const std::string& name);

    // Over the whole run.
    static int getFailureCount() { return sm_failureCount; }
    // The random numbers' seed the update screen sets when it starts: the wall clock's seconds
    // by default; a repeatable run fixes it.
    static void setRandomSeed(long seed) {
        sm_seedFixed = true;
        sm_seed = seed;
    }
    static void resetFailureCount() { sm_failureCount = 0; }

    bool isFinished() const { return m_finished; }
    bool isDownloadViewShown() const { return m_downloadView; }
    bool isAlertShown() const { return m_alertShown; }
    const std::vector<UpdateLine>& getPendingFiles() const { return m_pending; }
    int getCarouselPosition() const { return m_carouselPosition; }
    const int* getCarouselOrder() const { return m_order; }

private:
    ZyHttpDownloadLayer() = default;
    bool init() override;
    void readList();
    void endUpdate();
    void reloadChangedResources();
    void showDownloadView();
    void showCarouselEntry(bool fade);
    void stepAgain(float dt);
    void endAfterAlert(engine::Object* dialog);

    engine::ProgressTimer* m_sweepLabel = nullptr;
    engine::Sprite* m_frame = nullptr;
    engine::ProgressTimer* m_progressBar = nullptr;
    engine::Label* m_percentLabel = nullptr;
    engine::Label* m_noteLabel = nullptr;
    std::vector<UpdateLine> m_pending;
    // The names this update has acted on: each is deleted or fetched once, by its first line,
    // however often the list names it and however often it is checked again.
    std::set<std::string> m_handled;
    std::size_t m_index = 0;
    bool m_finished = false;
    engine::Object* m_finishedTarget = nullptr;
    engine::ObjectSelector m_finishedSelector = nullptr;
    bool m_nextStep = false;
    bool m_endPending = false;
    bool m_downloadView = false;
    bool m_alertShown = false;
    float m_carouselTimer = -1;  // off until the download view opens
    int m_carouselPosition = 0;
    int m_order[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    engine::Sprite* m_petPicture = nullptr;
    engine::Label* m_tipLabel = nullptr;

    static int sm_failureCount;
    static bool sm_seedFixed;
    static long sm_seed;
};
