// The resource auto-update screen: list check, file loop, reloads and the pet carousel.
#include "Network/ZyHttpDownloadLayer.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Global/Data/CGameData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Network/ZyHttpDownload.h"
#include "Platform/MD5.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/Label.h"

// Brings the writable directory in line with the server's list, then tells one registered target
// that it is done. The downloader's callbacks only record results and set flags; update acts on
// those flags in a later frame, either taking the next step of the file loop or ending the update.
// m_pending holds the files to fetch and m_index the position in it, while m_handled keeps a name
// from being taken twice. Once the files have been stepped through, cached strings, textures and
// frames are reloaded and the list is read again.
std::string kUpdateServer = "http://127.0.0.1:8080/update/";

// Shared by all instances and not reset by init, so a second update in the same run starts with
// the failures of the first unless resetFailureCount is called.
int ZyHttpDownloadLayer::sm_failureCount = 0;
bool ZyHttpDownloadLayer::sm_seedFixed = false;
long ZyHttpDownloadLayer::sm_seed = 0;

namespace {

const char* const kFontName = "JLinXin.ttf";
// The index in this table is also the order value that getShortTags turns into a tip, so index 3
// pairs pet 290 with display string 580. Moving an entry means moving its string as well.
const int kCarouselPets[10] = {165, 289, 170, 290, 171, 279, 172, 194, 206, 258};
constexpr float kCarouselPeriod = 6.0f;
constexpr float kFadeSeconds = 2.0f;
constexpr int kCheckingLabelTag = 904;
constexpr int kDownloadingLabelTag = 905;

const char* disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

std::string writablePath(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The digest is later compared as plain text with MD5File's result, so another length or an
// upper-case letter is refused here rather than counted as a difference for every file.
bool isLowerHexDigest(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A label swept from the left between two percentages every second, for ever.
engine::ProgressTimer* sweepingLabel(const char* text, float size, float from) {
    // The result is null when the label or its timer cannot be made, and both callers test for
    // that before placing it.
    engine::Label* label = ZyLabel::create(text, kFontName, size);
    if (!label) return nullptr;
    label->setColor(engine::Color3(255, 214, 135));
    engine::ProgressTimer* sweep = engine::ProgressTimer::create(label);
    if (!sweep) return nullptr;
    sweep->setType(engine::ProgressTimerType::Bar);
    // With the midpoint on the left edge and change only along x, a rising percentage uncovers the
    // text from left to right.
    sweep->setMidpoint(engine::Point(0, 0.5f));
    sweep->setBarChangeRate(engine::Point(1, 0));
    sweep->setPercentage(95);
    sweep->runAction(engine::RepeatForever::create(engine::ProgressFromTo::create(1, from, 100)));
    return sweep;
}

}  // namespace

ZyHttpDownloadLayer* ZyHttpDownloadLayer::create() {
    auto* layer = new ZyHttpDownloadLayer();
    return engine::finishCreate(layer, layer->init());
}

ZyHttpDownloadLayer::~ZyHttpDownloadLayer() {
    // The downloader does not retain its targets.
    if (ZyHttpDownload* d = engine::Singleton<ZyHttpDownload>::peek()) d->clearCallbacks(this);
}

bool ZyHttpDownloadLayer::init() {
    if (!ZyLayer::init()) return false;
    std::string listPath = writablePath(kUpdateListName);
    // The socket resumes any file it finds at the local path. An old list left here would make it
    // ask only for the bytes after the old length and append them to stale text.
    std::remove(listPath.c_str());
    ZyHttpDownload* download = ZyHttpDownload::sharedHttpDownload();
    auto check =
        engine::selector<engine::ObjectSelector>(&ZyHttpDownloadLayer::checkUpdateCallback);
    // One method serves both outcomes; it tells them apart by its argument, an integer for success
    // and null for failure.
    download->setSuccessCallback(this, check);
    download->setFailCallback(this, check);
    download->HttpDownloadFile(kUpdateServer + kUpdateListName, listPath);

    setSwallowEvent(true);
    ZyEffectManager::sharedInstance()->addAnimationResources(kEffectloadingAni);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // The border picture may be missing. Positions are then worked out from the window size and
    // the children go straight onto the layer, as in the other view methods.
    m_frame = engine::Sprite::create("choseborder1.png");
    engine::Size frame = win;
    if (m_frame) {
        m_frame->setPosition(engine::Point(win.width / 2, win.height / 2));
        addChild(m_frame);
        frame = m_frame->getContentSize();
    }
    m_sweepLabel = sweepingLabel(disStr(532), 30, 83);
    if (m_sweepLabel) {
        m_sweepLabel->setPosition(engine::Point(frame.width / 2, frame.height * 3 / 5));
        (m_frame ? static_cast<engine::Node*>(m_frame) : this)
            ->addChild(m_sweepLabel, 0, kCheckingLabelTag);
    }

    // Seeded before the shuffle below, so a fixed seed gives the same carousel order on each run.
    srand48(sm_seedFixed ? sm_seed
                         : static_cast<long>(engine::Clock::getInstance()->wallSeconds()));
    // The callbacks only set flags, so without the per-frame update neither the file loop nor the
    // end would ever start.
    scheduleUpdate();
    // Swapping keeps m_order a permutation of 0 to 9, so a full round of the carousel shows each
    // pet once. If i is 0 and j is 4, the round starts with entry 4 and entry 0 takes its place at
    // position 4, until later swaps move them.
    for (int i = 0; i < 10; ++i) {
        int j = static_cast<int>(lrand48() % 10);
        if (j != i) std::swap(m_order[i], m_order[j]);
    }
    return true;
}

void ZyHttpDownloadLayer::setUpdateFinishedCallback(engine::Object* target,
                                                    engine::ObjectSelector selector) {
    if (m_finished) {
        if (target && selector) (target->*selector)(nullptr);
        return;
    }
    // Kept as a bare pointer without a retain. A target that goes away before the update ends has
    // to replace itself with a null pair first.
    m_finishedTarget = target;
    m_finishedSelector = selector;
}

bool ZyHttpDownloadLayer::parseUpdateLine(const std::string& line, UpdateLine* out) {
    // The deletion mark is looked for first, so a line that carries both marks is a deletion and
    // needs no digest.
    std::size_t mark = line.find("*delete*");
    bool remove = mark != std::string::npos;
    if (!remove) mark = line.find("MD5:");
    // The smallest mark position is 12: nine leading characters, a name of one character and two
    // characters between. The test also keeps the unsigned subtraction below from wrapping round.
    if (mark == std::string::npos || mark < 9 + 2 + 1) return false;
    UpdateLine result;
    result.remove = remove;
    // For a name "a.png" in columns 9 to 13 the mark stands at 16, and 16 - 2 - 9 gives its length
    // of 5.
    result.name = line.substr(9, mark - 2 - 9);
    if (!remove) {
        // A line cut off after the mark gives a shorter string here, which the digest test then
        // refuses.
        result.md5 = line.substr(mark + 4, 32);
        if (!isLowerHexDigest(result.md5)) return false;
    }
    *out = result;
    return true;
}

// Only whole segments equal to ".." are refused: "a/../b" fails, while "a..b" passes. The
// backslash and NUL tests cover the full name before it is split.
bool ZyHttpDownloadLayer::isSafeUpdateName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = name.find('/', start);
        // For the last segment the length is npos, which takes the rest of the name.
        std::string segment =
            name.substr(start, slash == std::string::npos ? slash : slash - start);
        if (segment == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Has side effects besides its answer: it can delete a file or raise the failure count. readList
// therefore calls it once for each name and not again on a later pass.
bool ZyHttpDownloadLayer::needUpdate(const std::string& line) {
    UpdateLine entry;
    if (!parseUpdateLine(line, &entry)) return false;
    // Has to come before the deletion and before the entry can reach m_pending, since both later
    // join the name to the writable path.
    if (!isSafeUpdateName(entry.name)) {
        // A name like that would write or delete outside the writable directory.
        ++sm_failureCount;
        engine::log("CPP update list names a file outside the writable directory; refused");
        return false;
    }
    if (entry.remove) {
        // The result is ignored because a file that is already gone is what the line asks for.
        std::remove(writablePath(entry.name).c_str());
        return false;
    }
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(entry.name);
    // A lookup that hands back the bare name is taken to mean that no such file was found, so it
    // has to be fetched.
    if (full == entry.name) return true;
    return MD5File(full.c_str()) != entry.md5;
}

void ZyHttpDownloadLayer::readList() {
    std::ifstream in(writablePath(kUpdateListName), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        UpdateLine entry;
        // The name is recorded before needUpdate runs, so a refused name is counted once and a
        // second line for the same name has no effect, even with another digest.
        if (!parseUpdateLine(line, &entry) || !m_handled.insert(entry.name).second) continue;
        if (needUpdate(line)) m_pending.push_back(entry);
    }
}

// Reached from the list's download and again from downloadOneFile after the reloads. A failed
// list, or one that leaves nothing pending, ends the update without an alert.
void ZyHttpDownloadLayer::checkUpdateCallback(engine::Object* result) {
    if (m_finished) return;
    if (result) readList();
    // The loop and the end both start in the per-frame step.
    if (result && !m_pending.empty())
        m_nextStep = true;
    else
        m_endPending = true;
}

void ZyHttpDownloadLayer::updateOneFileCallback(engine::Object* result) {
    // m_index stands one past the file in flight, so a result is expected only while it lies
    // between 1 and the number of pending files.
    if (m_index == 0 || m_index > m_pending.size()) return;
    const UpdateLine& entry = m_pending[m_index - 1];
    bool ok = result != nullptr;
    // A completed transfer is not enough: the bytes on disk must match the listed digest, or the
    // file counts as failed.
    if (ok && MD5File(writablePath(entry.name).c_str()) != entry.md5) {
        // Counted, so that a server whose file never matches cannot keep the loop going.
        engine::log("CPP downloaded file differs from its digest: %s", entry.name.c_str());
        ok = false;
    }
    if (!ok) {
        // Stepping back makes the next step fetch the same file again. With file 2 in flight
        // m_index is 3; after a failure it is 2 and points at that file once more.
        --m_index;
        ++sm_failureCount;
    }
    m_nextStep = true;
}

void ZyHttpDownloadLayer::update(float dt) {
    if (m_endPending) {
        // Cleared first, as are the other flags here, so that whatever the call sets is kept for
        // the next frame.
        m_endPending = false;
        endUpdate();
    }
    if (m_nextStep) {
        // downloadOneFile can set this flag again through checkUpdateCallback; clearing it
        // afterwards would lose that step and stall the loop.
        m_nextStep = false;
        // The limit is tested before each step, so the 11th failure brings up the alert instead of
        // another download. The flag is already used up by then, and the update ends only through
        // endAfterAlert.
        if (sm_failureCount > kUpdateMaxFailures) {
            if (!m_alertShown) {
                m_alertShown = true;
                ZyBattleMenuLayer::showAlert(
                    disStr(371), 30, this,
                    engine::selector<engine::ObjectSelector>(&ZyHttpDownloadLayer::endAfterAlert));
            }
        } else {
            downloadOneFile();
        }
    }
    // A negative timer means the carousel is off; showDownloadView turns it on by setting a small
    // positive value.
    if (m_carouselTimer >= 0) {
        m_carouselTimer += dt;
        if (m_carouselTimer > kCarouselPeriod) {
            m_carouselTimer = 0.01f;
            m_carouselPosition = (m_carouselPosition + 1) % 10;
            showCarouselEntry(true);
        }
    }
}

// m_index selects the phase. With two pending files, calls at 0 and 1 start the downloads, the
// call at 2 shows the full bar and moves on to 3, and the delayed call at 3 reloads and checks
// again.
void ZyHttpDownloadLayer::downloadOneFile() {
    if (!m_downloadView) showDownloadView();
    std::size_t count = m_pending.size();
    // Files finished so far over all pending ones: at index 1 of 2 the bar shows 50.0%. The
    // minimum keeps the last phase, where m_index is count + 1, at 100.
    float percent =
        count ? static_cast<float>(std::min(m_index, count)) * 100.0f / static_cast<float>(count)
              : 100.0f;
    if (m_progressBar) m_progressBar->setPercentage(percent);
    if (m_percentLabel) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(percent));
        m_percentLabel->setString(text);
    }
    if (m_index < count) {
        const std::string& name = m_pending[m_index].name;
        engine::log("CPP start download file: index %d filename %s", static_cast<int>(m_index),
                    name.c_str());
        // As with the list, a leftover old version would be resumed and extended, and the result
        // could not match the digest.
        std::remove(writablePath(name).c_str());
        ZyHttpDownload* download = ZyHttpDownload::sharedHttpDownload();
        auto done =
            engine::selector<engine::ObjectSelector>(&ZyHttpDownloadLayer::updateOneFileCallback);
        // Registered for each file, because firing empties the slot.
        download->setSuccessCallback(this, done);
        download->setFailCallback(this, done);
        download->HttpDownloadFile(kUpdateServer + name, writablePath(name));
        ++m_index;
    } else if (m_index == count) {
        // The full bar stays a moment before the reloads.
        ++m_index;
        // Goes through the scheduler and not through m_nextStep, which would take the next step
        // without the pause.
        scheduleOnce(engine::selector<engine::TickSelector>(&ZyHttpDownloadLayer::stepAgain), 0.3f);
    } else {
        // Has to run before the clear below, since it walks m_pending to learn which files
        // changed.
        reloadChangedResources();
        m_pending.clear();
        m_index = 0;
        // The list at hand is checked again: what still differs is fetched once more.
        checkUpdateCallback(engine::Integer::create(1));
    }
}

void ZyHttpDownloadLayer::stepAgain(float) { downloadOneFile(); }

void ZyHttpDownloadLayer::reloadChangedResources() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const UpdateLine& entry : m_pending) {
        // The lower-case copy serves only the suffix tests; caches and file lookups get the name
        // as listed, whose case may matter.
        std::string lower = entry.name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (endsWith(lower, "disstr.xml")) {
            CGameData::sharedInstance()->ClearDisStr();
            CGameData::sharedInstance()->ParseDisStrFile();
        } else if (endsWith(lower, ".png")) {
            // Only a texture already in the cache is replaced; one that is not cached is left
            // alone.
            if (textures->textureForKey(entry.name)) {
                textures->removeTextureForKey(entry.name);
                textures->addImage(entry.name);
            }
            // The frame list is looked for beside the picture under the same name, so "pet/a.png"
            // leads to "pet/a.plist". It is read again even if only the picture changed, after the
            // new texture is in the cache.
            std::string plist = entry.name.substr(0, entry.name.size() - 4) + ".plist";
            if (files->fullPathForFilename(plist) != plist && frames->isFileLoaded(plist)) {
                frames->removeSpriteFramesFromFile(plist);
                frames->addSpriteFramesWithFile(plist);
            }
        }
    }
}

void ZyHttpDownloadLayer::endUpdate() {
    if (m_finished) return;
    // Set before the target is called, so a registration made from inside that call is answered at
    // once and a second endUpdate returns early.
    m_finished = true;
    ZyHttpDownload::sharedHttpDownload()->clearCallbacks(this);
    // Copied and cleared before the call, so the stored pair cannot fire twice.
    engine::Object* target = m_finishedTarget;
    engine::ObjectSelector selector = m_finishedSelector;
    m_finishedTarget = nullptr;
    m_finishedSelector = nullptr;
    if (target && selector) (target->*selector)(nullptr);
}

void ZyHttpDownloadLayer::endAfterAlert(engine::Object*) { endUpdate(); }

void ZyHttpDownloadLayer::showDownloadView() {
    // downloadOneFile opens the view only while this is false, so the layer is shifted down once.
    m_downloadView = true;
    setPosition(engine::Point(getPosition().x, getPosition().y - 300));
    if (m_sweepLabel) m_sweepLabel->removeFromParent();
    // The label may be gone once its parent lets go of it, so the pointer is dropped with it.
    m_sweepLabel = nullptr;
    engine::Node* parent = m_frame ? static_cast<engine::Node*>(m_frame) : this;
    engine::Size frame =
        m_frame ? m_frame->getContentSize() : engine::Director::getInstance()->getWinSize();
    float midX = frame.width / 2;

    if (engine::ProgressTimer* sweep = sweepingLabel(disStr(533), 28, 77)) {
        sweep->setPosition(engine::Point(midX, frame.height * 4 / 5));
        parent->addChild(sweep, 0, kDownloadingLabelTag);
    }
    engine::Point barAt(midX, frame.height * 3 / 5);
    // Stays 0 when the bar picture is missing; the percentage label then sits 10 above the bar's
    // centre line.
    float barHeight = 0;
    if (engine::Sprite* back = engine::Sprite::create("update_progress_bg.png")) {
        back->setPosition(barAt);
        parent->addChild(back);
    }
    if (engine::Sprite* bar = engine::Sprite::create("update_progress.png")) {
        m_progressBar = engine::ProgressTimer::create(bar);
        m_progressBar->setType(engine::ProgressTimerType::Bar);
        m_progressBar->setMidpoint(engine::Point(0, 0.5f));
        m_progressBar->setBarChangeRate(engine::Point(1, 0));
        m_progressBar->setPercentage(0);
        m_progressBar->setPosition(barAt);
        parent->addChild(m_progressBar);
        barHeight = bar->getContentSize().height;
    }
    if (engine::Sprite* big = engine::Sprite::create("show_big_frame.png")) {
        big->setPosition(engine::Point(midX, 580));
        parent->addChild(big);
        if (engine::Sprite* border = engine::Sprite::create("pet_shorttags_border.png")) {
            border->setPosition(engine::Point(big->getContentSize().width / 2, 110));
            border->setScale(0.95f);
            big->addChild(border);
        }
    }
    m_percentLabel = ZyLabel::create("0.0%", kFontName, 24);
    m_percentLabel->setPosition(engine::Point(midX, barAt.y + barHeight / 2 + 10));
    parent->addChild(m_percentLabel);
    m_noteLabel = ZyLabel::create(disStr(534), kFontName, 26, engine::Size(480, 100),
                                  engine::TextAlignment::Center);
    m_noteLabel->setPosition(engine::Point(midX, frame.height * 2 / 7));
    parent->addChild(m_noteLabel);
    showCarouselEntry(false);
    m_carouselTimer = 0.01f;
}

void ZyHttpDownloadLayer::showCarouselEntry(bool replacing) {
    engine::Node* parent = m_frame ? static_cast<engine::Node*>(m_frame) : this;
    float midX =
        (m_frame ? m_frame->getContentSize() : engine::Director::getInstance()->getWinSize())
            .width /
        2;
    // The old picture and tip fade out and remove themselves, while the members are pointed at the
    // new ones below. The 2 second fade ends well inside the 6 second period, so at most two
    // entries overlap.
    if (replacing) {
        for (engine::Node* old :
             {static_cast<engine::Node*>(m_petPicture), static_cast<engine::Node*>(m_tipLabel)}) {
            if (old)
                old->runAction(engine::Sequence::create(
                    {engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
        }
    }
    int order = m_order[m_carouselPosition];
    std::string file =
        ResourceManager::sharedInstance()->getPetFile(kCarouselPets[order])->getString();
    m_petPicture = engine::Sprite::create(file);
    // A missing picture falls back to a stock one; if that is missing too, the member is null and
    // the next change skips it.
    if (!m_petPicture) m_petPicture = engine::Sprite::create("pet000.png");
    if (m_petPicture) {
        m_petPicture->setPosition(engine::Point(midX, 640));
        m_petPicture->setOpacity(0);
        m_petPicture->runAction(engine::FadeIn::create(kFadeSeconds));
        parent->addChild(m_petPicture);
    }
    m_tipLabel = ZyLabel::create(getShortTags(order), kFontName, 20, engine::Size(490, 150),
                                 engine::TextAlignment::Left);
    m_tipLabel->setPosition(engine::Point(midX + 20, 366));
    m_tipLabel->setOpacity(0);
    m_tipLabel->runAction(engine::FadeIn::create(kFadeSeconds));
    parent->addChild(m_tipLabel);
}

std::string ZyHttpDownloadLayer::getShortTags(int order) {
    return disStr(order >= 1 && order <= 9 ? 577 + order : 577);
}
