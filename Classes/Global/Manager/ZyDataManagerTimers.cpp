// The data manager's player timers and online clock, and the poll of notifications, notices and
// mail.
#include <cstdint>
#include <cstring>
#include <sstream>

#include "Activity/ZyActivitySignInData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyNumbers.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"

namespace {
const char kOnlineDurationFile[] = "_Treasure.SysPath.Core_";
// Seconds it takes to win back one point of stamina.
const int kStaminaPeriod = 600;
const int kOnlineRecordSeconds = 30;

int64_t localSeconds() { return engine::Clock::getInstance()->wallSeconds(); }

// Appends the value low byte first, whatever the byte order of the device: 600 (0x258) becomes 58
// 02 00 00. The unsigned copy keeps the shifts well defined for a negative value such as the -1 of
// a paused clock.
void putInt32(std::string& out, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The inverse of putInt32(). It checks no bounds, so the caller must make sure that four bytes
// exist from the given offset. Each byte goes through unsigned char, because a signed 0xff would
// widen to 0xffffffff and overwrite the higher bytes.
int32_t getInt32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}
}  // namespace

void ZyDataManager::startTimersAfterPlayerData() {
    // Scheduling again only renews a timer, so a second player answer keeps one of each.
    schedule(engine::selector<engine::TickSelector>(&ZyDataManager::updatePlayerData), 0.0f);
    schedule(engine::selector<engine::TickSelector>(&ZyDataManager::updateBigPowerRecoverTime),
             1.0f);
    repeatRequestNotification();
    readLastOnlineDuration();
    // Must follow readLastOnlineDuration(), which sets the begin time. A stored begin is replaced
    // by the present, so time away is not counted: with 120 s stored, begun at 5000 and now 9000,
    // the clock resumes at 120, not 4120. The paused value -1 is left alone.
    if (m_onlineBeginTime >= 0) m_onlineBeginTime = static_cast<int>(getServerTime());
    schedule(engine::selector<engine::TickSelector>(&ZyDataManager::recordOnlineDuration),
             static_cast<float>(kOnlineRecordSeconds));
}

// Undoes startTimersAfterPlayerData(). The begin time stays and the online file is not written
// here, so the file keeps what the last record put there.
void ZyDataManager::clearRepeatActionAndSchedule() {
    unschedule(engine::selector<engine::TickSelector>(&ZyDataManager::updatePlayerData));
    unschedule(engine::selector<engine::TickSelector>(&ZyDataManager::updateBigPowerRecoverTime));
    unschedule(engine::selector<engine::TickSelector>(&ZyDataManager::recordOnlineDuration));
    if (m_pollAction) stopAction(m_pollAction);
    m_pollAction = nullptr;
}

void ZyDataManager::updatePlayerData(float) {
    // A call parked until loading finished (a charge-status request) runs once the player is in.
    if (m_afterLoadCall) {
        // Taken out and cleared before it runs, so the call may park another one without losing it
        // to the reset.
        const std::function<void()> call = std::move(m_afterLoadCall);
        m_afterLoadCall = nullptr;
        call();
    }
    ZyPlayerData* player = m_playerData;
    if (!player || player->getRolePower() >= player->getRolePowerMax()) return;
    const int64_t now = localSeconds();
    // Negative if the device clock was set back; the test below then simply waits.
    const int64_t elapsed = now - player->getPowerTime();
    if (elapsed < kStaminaPeriod) return;
    const int64_t periods = elapsed / kStaminaPeriod;
    // Summed in 64 bits, so a very long absence cannot overflow before the cap is applied.
    const int64_t power = player->getRolePower() + periods;
    // The stamina's notice refreshes the head bars before the new date is set.
    player->setRolePower(power > player->getRolePowerMax() ? player->getRolePowerMax()
                                                           : static_cast<int>(power));
    // Keeps the part of a period already waited. After 1500 s, two points are added and the date
    // becomes now - 300, so the next point is due in 300 s instead of 600.
    player->updatePowerTime(static_cast<int>(now - elapsed % kStaminaPeriod));
    requestRecoveryPower(true);
}

void ZyDataManager::updateBigPowerRecoverTime(float) {
    ZyPlayerData* player = m_playerData;
    if (!player || !player->getBigPowerState()) return;
    // The "remain time" is compared with the server clock, so it is the moment the boost ends, not
    // a count of seconds left.
    if (player->getBigPowerRemainTime() - getServerTime() > 0) return;
    // With the state cleared, the next tick returns early and the increase is taken off only once.
    player->setBigPowerState(false);
    player->setMaxDeclineNum(
        ZyClampToInt(int64_t(player->getMaxDeclineNum()) - getBigPowerIncrease()));
    // The boost and the cost limit tell nobody: the refresh stays.
    ZyUiPort::current()->updateAllHeadInfo();
}

// Seconds from the file plus those since the begin time. A begin of 0 or -1 adds nothing, so the
// stored seconds are returned as they are.
int ZyDataManager::getOnlineDuration() const {
    int64_t duration = m_lastOnlineDuration;
    if (m_onlineBeginTime > 0) duration += getServerTime() - m_onlineBeginTime;
    return duration > INT32_MAX   ? INT32_MAX
           : duration < INT32_MIN ? INT32_MIN
                                  : static_cast<int>(duration);
}

// Empty without a player or a role id; both users test for that before they touch the file.
std::string ZyDataManager::onlineDurationPath() const {
    engine::String* roleId = m_playerData ? m_playerData->getRoleId() : nullptr;
    return roleId ? roleFilePath(kOnlineDurationFile, roleId->getString(), "") : std::string();
}

void ZyDataManager::readLastOnlineDuration() {
    const std::string path = onlineDurationPath();
    std::string bytes;
    // A missing, short or long file (or no usable role id) starts the clock from zero.
    if (path.empty() || !engine::FileUtils::getInstance()->getFileData(path, bytes) ||
        bytes.size() != 12) {
        m_lastOnlineDuration = 0;
        m_onlineBeginTime = 0;
    } else {
        m_lastOnlineDuration = getInt32(bytes, 0);
        m_onlineBeginTime = getInt32(bytes, 4);
        const int taken = getInt32(bytes, 8);
        // A reward was taken after the file was written: the paused clock runs again.
        if (m_playerData && taken < m_playerData->getOnlineRewardsCount()) m_onlineBeginTime = 0;
    }
    // A negative duration in the file is treated as none.
    if (m_lastOnlineDuration < 0) m_lastOnlineDuration = 0;
    // Overrides whatever the file held: during the tutorial the clock stands at zero, and -1 keeps
    // startTimersAfterPlayerData() from starting it.
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        m_lastOnlineDuration = 0;
        m_onlineBeginTime = -1;
    }
}

// Writes duration, begin time and rewards count, in the order and the 12 bytes that
// readLastOnlineDuration() expects. The members stay unchanged, so each record holds the whole
// total and nothing is counted twice. A path that is not empty also proves that the player exists.
void ZyDataManager::recordOnlineDuration(float) {
    const std::string path = onlineDurationPath();
    if (path.empty()) return;
    std::string bytes;
    putInt32(bytes, getOnlineDuration());
    putInt32(bytes, m_onlineBeginTime);
    putInt32(bytes, m_playerData->getOnlineRewardsCount());
    engine::FileUtils::writeFileAtomically(path, bytes);
}

// Anything but an object leaves the present list as it is, while an empty object empties it.
void ZyDataManager::loadOnlineRewards(const Json::Value& rewards) {
    if (!rewards.isObject()) return;
    if (!m_onlineRewards) m_onlineRewards = engine::Array::create();
    m_onlineRewards->removeAllObjects();
    std::stringstream ss;
    for (auto it = rewards.begin(); it != rewards.end(); ++it) {
        const Json::Value& member = *it;
        if (!member.isObject()) continue;
        ZyOnlineRewardData* step = ZyOnlineRewardData::create();
        step->setKey(convertToInt(ss, it.name()));
        const Json::Value& items = jsonMember(member, "rewards");
        // A step without a reward array is still added, because its wait counts in the totals
        // below.
        if (items.isArray()) {
            for (const Json::Value& item : items) {
                ZyActivitySignInData* reward = ZyActivitySignInData::create();
                reward->loadConfig(step->getKey(), item);
                step->getRewards()->addObject(reward);
            }
        }
        step->setWaitTime(convertValueToInt(ss, jsonMember(member, "wait_second")));
        m_onlineRewards->addObject(step);
    }
    // Ascending by key in n log n: the list comes from the server and may be long.
    m_onlineRewards->sort([](engine::Object* a, engine::Object* b) {
        return static_cast<ZyOnlineRewardData*>(a)->getKey() <
               static_cast<ZyOnlineRewardData*>(b)->getKey();
    });
    const unsigned n = m_onlineRewards->count();
    auto at = [this](unsigned i) {
        return static_cast<ZyOnlineRewardData*>(m_onlineRewards->objectAtIndex(i));
    };
    // Needs the sorted list, since each total includes all the steps before it: waits of 60, 120
    // and 300 give 60, 180 and 480.
    int64_t total = 0;
    for (unsigned i = 0; i < n; ++i) {
        total += at(i)->getWaitTime();
        at(i)->setWaitTotalTime(ZyClampToInt(total));
    }
}

// Stops the running poll first, so calling it again never leaves two chains. One round takes 320
// s: notifications at 0, notices at 10, mail at 20, then a pause of 300.
void ZyDataManager::repeatRequestNotification() {
    if (m_pollAction) stopAction(m_pollAction);
    using engine::CallFunction;
    using engine::Delay;
    auto call = [this](void (ZyDataManager::*f)()) {
        return CallFunction::create(this, engine::selector<engine::VoidSelector>(f));
    };
    engine::Action* poll = engine::RepeatForever::create(
        engine::Sequence::create({call(&ZyDataManager::pollNotification), Delay::create(10),
                                  call(&ZyDataManager::pollNotice), Delay::create(10),
                                  call(&ZyDataManager::pollMailBox), Delay::create(300)}));
    m_pollAction = poll;
    runAction(poll);
}

void ZyDataManager::pollNotification() { requestNotification(); }
void ZyDataManager::pollNotice() { requestGetNotice(); }
void ZyDataManager::pollMailBox() { requestMailBox(); }
