// The data manager's request road (callback registry, sending, envelope, network-error retry)
// and its start-up and login actions.
#include <json/writer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyRecordFields.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyRequestUrls.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Platform/RuneDashActivity.h"
#include "PvE/ZyMapInfoHelper.h"
#include "PvE/ZyTreasureHelper.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefaults.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace {
// Settings: the game server's address, and the access code of the two bootstrap actions (kept
// with the protected strings, never logged).
const char kServerAddressKey[] = "GameServerAddress";
// Used until the settings hold an address or answerServerIP brings one.
const char kDefaultServerAddress[] = "127.0.0.1:8080";
const char kSignKey[] = "GameServerSign";
const char kDefaultSign[] = "5d41402abc4b2a76b9719d911017c592";
// The same text for each secret, so the log does not even show how long the value was.
const char kMask[] = "******";
// A refused message longer than this wraps.
const size_t kAlertWrapBytes = 45;

// An empty text is no number, which makes an address ending in a bare colon fail.
bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The length is tested before the conversion, so strtol sees at most five digits and cannot
// overflow. "0" and "65536" fail, while "00080" passes as 80.
bool isPortText(const std::string& text) {
    return isDigits(text) && text.size() <= 5 && std::strtol(text.c_str(), nullptr, 10) >= 1 &&
           std::strtol(text.c_str(), nullptr, 10) <= 65535;
}

// A label of a host name: 1 to 63 letters, digits and hyphens, with no hyphen at either end.
bool isHostLabel(const std::string& label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    // Plain ranges rather than the locale's letters, so accented letters and underscores are
    // turned away on any device.
    for (char c : label)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-'))
            return false;
    return true;
}

// The device's own clock as decimal text. m_serverTimeOffset is not added.
std::string localSeconds() { return std::to_string(engine::Clock::getInstance()->wallSeconds()); }

// Keys whose values never reach the log: the token, the password digest, the access code and
// every channel login or refresh field.
bool isSecretKey(const std::string& key) {
    // The length is compared first, because the subtraction would wrap round for a key shorter
    // than the suffix.
    auto endsWith = [&key](const char* suffix) {
        const std::string s(suffix);
        return key.size() >= s.size() && key.compare(key.size() - s.size(), s.size(), s) == 0;
    };
    // QiHuRef_token is caught by its ending and WDJLogin_nick by the Login_ inside it, while a
    // plain uid stays readable. A new secret field must fit one of these patterns or be added
    // here.
    return key == "token" || key == "pwd" || key == "sign" || endsWith("_token") ||
           endsWith("_secret") || endsWith("_signature") ||
           key.find("Login_") != std::string::npos || key.find("Ref_") != std::string::npos;
}

// An empty indentation puts the whole value on one line. The closing line break is part of the
// text that is encoded and sent.
std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value) + "\n";
}

std::string formatUrl(const char* urlFormat, const std::string& address, const std::string& data) {
    // The formats are ours and hold two "%s"; the address and data go in as they are.
    std::string url(urlFormat);
    // The marks are replaced by hand instead of through a format call, so percent signs in the
    // encoded data keep their meaning.
    size_t at = url.find("%s");
    if (at != std::string::npos) url.replace(at, 2, address);
    // The second search starts behind the address, so a "%s" inside it cannot be taken for the
    // place of the data. With the first mark at 7 and an address of 14 characters it starts at 21.
    at = url.find("%s", at == std::string::npos ? 0 : at + address.size());
    if (at != std::string::npos) url.replace(at, 2, data);
    return url;
}

engine::Integer* integer(int value) { return engine::Integer::create(value); }

ZyUiPort* ui() { return ZyUiPort::current(); }

// The action a URL format names: the text after "do=" up to the next "&".
std::string actionOf(const char* urlFormat) {
    const std::string format = urlFormat ? urlFormat : "";
    const std::size_t at = format.find("do=");
    if (at == std::string::npos) return format;
    // In "?do=map.getList&data=%s" the mark is at 1 and the "&" at 15, so 15 - 1 - 3 = 11
    // characters are taken from position 4. Without an "&" the count becomes huge and substr stops
    // at the end of the text.
    return format.substr(at + 3, format.find('&', at) - at - 3);
}

// Why an answer could not be used, as the transport or the body tell it.
std::string unreadableReason(const engine::HttpResponse* response) {
    // The transport is asked before the body, so a failed connection is reported as such and not
    // as an empty answer.
    if (!response) return "no answer";
    if (!response->isSucceed()) return response->getErrorBuffer();
    if (response->getResponseData().empty())
        return "an empty answer (HTTP " + std::to_string(response->getResponseCode()) + ")";
    return "an answer that cannot be read (HTTP " + std::to_string(response->getResponseCode()) +
           ")";
}

// The configuration tables: the action, its URL format, the cache operation that saves the
// whole answer and the event whose callback follows, with an integer 1 or with nothing.
struct TableRequest {
    // Used for the log line when saving fails. The request itself takes its action from urlFormat.
    const char* action;
    const char* urlFormat;
    bool (*save)(const Json::Value& answer);
    int event;
    bool withOne;
};
// Each lambda captures nothing, which lets it serve as the plain function pointer in save. A new
// table needs its row here, with an event and a URL format that no other row uses.
const TableRequest kTableRequests[] = {
    {"map.getList", kMapInfoRequest,
     [](const Json::Value& a) { return ZyMapInfoHelper::sharedInstance()->saveMapInfo(a); },
     ZyDataManager::kEventMapList, false},
    {"map.getConf", kMapConfRequest,
     [](const Json::Value& a) { return ZyMapInfoHelper::sharedInstance()->saveMapConf(a); },
     ZyDataManager::kEventMapConf, false},
    {"pet.getpetskillconf", kPetSkillConfDataRequest,
     [](const Json::Value& a) {
         return ZyPetHandBookHelper::sharedInstance()->savePetSkillConf(a);
     },
     ZyDataManager::kEventSkillConf, true},
    {"pet.getpetimagelist", kPetHandBookDataRequest,
     [](const Json::Value& a) { return ZyPetHandBookHelper::sharedInstance()->savePetHandBook(a); },
     ZyDataManager::kEventPetHandBook, true},
    {"box.getMapBoxList", kTreasureBoxInfoRequest,
     [](const Json::Value& a) { return ZyTreasureHelper::sharedInstance()->saveTreasureInfo(a); },
     ZyDataManager::kEventTreasureBoxList, true},
    {"pet.getPetEvolve", kPetEvolveMaterialsInfoRequest,
     [](const Json::Value& a) {
         return ZyEvolveMaterialsInfoHelper::sharedInstance()->savePetEvolveInfo(a);
     },
     ZyDataManager::kEventPetEvolveConf, false},
    {"pet.getPetReinforce", kPetReinforceMaterialsInfoRequest,
     [](const Json::Value& a) {
         return ZyReinforceMaterialsHelper::sharedInstance()->savePetReinforceInfo(a);
     },
     ZyDataManager::kEventPetReinforceConf, false},
    {"pet.getPetExtraEvolve", kPetExtraEvolveInfoRequest,
     [](const Json::Value& a) {
         return ZyPetExtraEvolveInfoHelper::sharedInstance()->savePetExtraEvolveInfo(a);
     },
     ZyDataManager::kEventPetExtraEvolveConf, false},
    {"pet.getMonsterConf", kPetMonsterConfRequest,
     [](const Json::Value& a) { return ZyMonsterConfHelper::sharedInstance()->saveMonsterConf(a); },
     ZyDataManager::kEventMonsterConf, false},
    {"pet.getDungeonMonster", kPetDungeonMonsterRequest,
     [](const Json::Value& a) {
         return ZyMonsterConfHelper::sharedInstance()->saveDungeonMonster(a);
     },
     ZyDataManager::kEventDungeonMonster, false},
    {"pet.getPetExp", kPetExpRequest,
     [](const Json::Value& a) { return ZyPetExpHelper::sharedInstance()->savePetExp(a); },
     ZyDataManager::kEventPetExp, true},
};

// Null for an event without a table, which makes requestTable send nothing.
const TableRequest* tableOfEvent(int event) {
    for (const TableRequest& table : kTableRequests)
        if (table.event == event) return &table;
    return nullptr;
}

// Each request is sent with its table's own URL format, which tells its answer apart.
const TableRequest* tableOfFormat(const char* urlFormat) {
    // The pointers are compared, not the texts, so a request must carry the very constant its row
    // names. An equal text at another address would not be found.
    for (const TableRequest& table : kTableRequests)
        if (table.urlFormat == urlFormat) return &table;
    return nullptr;
}

// The channel logins, told apart by their URL formats.
struct ChannelLogin {
    const char* urlFormat;
    int event;
};
// A channel without a row makes answerChannelLogin return before it checks the answer, leaving the
// callback set and the screen waiting.
const ChannelLogin kChannelLogins[] = {
    {kUserQiHuLoginRequest, ZyDataManager::kEventQiHuLogin},
    {kUserWDJLoginRequest, ZyDataManager::kEventWDJLogin},
    {kUserOPPOLoginRequest, ZyDataManager::kEventOPPOLogin},
    {kUserXiaoMiLoginRequest, ZyDataManager::kEventXiaoMiLogin},
};

// Null and objects that are not nodes are ignored, so callers may pass on whatever the dialog's
// button gave them.
void closeDialog(engine::Object* dialog) {
    if (auto* node = dynamic_cast<engine::Node*>(dialog)) node->removeFromParent(true);
}
}  // namespace

ZyDataManager::ZyDataManager() {
    engine::FileUtils::getInstance()->setMissingFileNotice(false);
    // A node in no scene: entered by hand so that its timers and actions run.
    onEnter();
    m_serverAddress = engine::UserDefaults::getInstance()->getStringForKey(kServerAddressKey,
                                                                           kDefaultServerAddress);
    m_userInfo = ZyUserInfoData::create();
    // Done last, so that whoever reaches the manager through the context finds the address and the
    // user info in place.
    ZyGameContext::install(this);
}

ZyDataManager::~ZyDataManager() { ZyGameContext::uninstall(this); }

// Holds one callback for each event, and a second registration replaces the first. A target that
// goes away must be dropped with forgetTarget.
void ZyDataManager::setHttpRequetEventCallBack(engine::Object* target,
                                               engine::ObjectSelector selector, int caller) {
    m_callbacks[caller] = TargetAction{target, selector};
}

// A cleared entry stays in the map, so finding the key is not enough: the action in it must be set
// too.
bool ZyDataManager::hasCallback(int caller) const {
    auto it = m_callbacks.find(caller);
    return it != m_callbacks.end() && it->second.isSet();
}

void ZyDataManager::clearCallback(int caller) {
    auto it = m_callbacks.find(caller);
    if (it != m_callbacks.end()) it->second = TargetAction();
}

// A callback runs once. With none set the result is dropped without notice, yet the refusal call
// beside it is gone as well.
void ZyDataManager::runCallback(engine::Object* object, int caller) {
    // An answer the screen takes drops the refusal call it set beside.
    m_refusals.erase(caller);
    auto it = m_callbacks.find(caller);
    if (it == m_callbacks.end() || !it->second.isSet()) return;
    // Copied and emptied before the call, so the screen may register for the same event again from
    // inside its callback without losing the new entry afterwards.
    const TargetAction action = it->second;
    it->second = TargetAction();
    // Holds a reference for the length of the call, so the object lives on even if the receiver
    // causes its other owners to let go.
    engine::RefPtr<engine::Object> keep = object;
    (action.target->*action.selector)(object);
}

void ZyDataManager::setRefusalCallBack(engine::Object* target, engine::ObjectSelector selector,
                                       int caller, RefusalTiming timing) {
    m_refusals[caller] = RefusalAction{TargetAction{target, selector}, timing};
}

bool ZyDataManager::hasRefusalCallback(int caller) const {
    auto it = m_refusals.find(caller);
    return it != m_refusals.end() && it->second.action.isSet();
}

// Ends a refused request: the normal callback is dropped, then the refusal call runs at once or
// waits for the alert's button, as its timing says. The call gets null. Without a refusal call
// nothing more happens.
void ZyDataManager::refuseCallback(int caller) {
    clearCallback(caller);
    // Taken out and cleared even when no refusal call is set, so the text cannot turn up in the
    // alert of a later refusal.
    const std::string message = m_refusalMessage;
    m_refusalMessage.clear();
    auto it = m_refusals.find(caller);
    if (it == m_refusals.end() || !it->second.action.isSet()) return;
    // Copied and removed before it runs, so the call may set a new refusal for the same event.
    const RefusalAction refusal = it->second;
    m_refusals.erase(it);
    if (refusal.timing == kRefusalOnAlertButton) {
        // The refusal's message with one button, which runs the call: nothing runs before the
        // player presses it. Without a screen to ask on, the call runs at once.
        CGameData* texts = CGameData::sharedInstance();
        engine::Object* dialog = ui()->showMessage(
            message.empty() ? texts->GetDisStr(kRefusedWithoutMessageString) : message,
            texts->GetDisStr(322), this,
            engine::selector<engine::ObjectSelector>(&ZyDataManager::runAlertRefusal));
        if (dialog) {
            // Several alerts can be open at once, so each call is kept with its own dialog, by
            // which runAlertRefusal finds it.
            m_alertRefusals.push_back(AlertRefusal{dialog, refusal.action});
            return;
        }
    }
    (refusal.action.target->*refusal.action.selector)(nullptr);
}

void ZyDataManager::runAlertRefusal(engine::Object* dialog) {
    for (auto it = m_alertRefusals.begin(); it != m_alertRefusals.end(); ++it) {
        if (it->dialog != dialog) continue;
        // The entry is copied and erased first, because the call may lead to another refusal that
        // adds to this list and would make the iterator invalid.
        const TargetAction action = it->action;
        m_alertRefusals.erase(it);
        // The alert is closed before the call, so a screen or dialog the call opens does not end
        // up beneath it.
        closeDialog(dialog);
        if (action.isSet()) (action.target->*action.selector)(nullptr);
        return;
    }
    // Reached when forgetTarget has removed the entry: the button then just closes the alert.
    closeDialog(dialog);
}

// For a screen that is going away. Each place that keeps a call to it is emptied, so a late answer
// or button press cannot reach it. Alerts already open stay and can still be closed.
void ZyDataManager::forgetTarget(engine::Object* target) {
    // The entries are emptied in place rather than erased, which keeps the loop's iteration over
    // the map valid.
    for (auto& entry : m_callbacks)
        if (entry.second.target == target) entry.second = TargetAction();
    for (auto& entry : m_refusals)
        if (entry.second.action.target == target) entry.second = RefusalAction();
    m_alertRefusals.erase(std::remove_if(m_alertRefusals.begin(), m_alertRefusals.end(),
                                         [target](const AlertRefusal& refusal) {
                                             return refusal.action.target == target;
                                         }),
                          m_alertRefusals.end());
    if (netErrorCancelAction.target == target) netErrorCancelAction = TargetAction();
    if (m_preOrder.target == target) m_preOrder = PreOrder();
}

// Members set here can be overwritten afterwards, as requestRecoveryPower does with the time, so
// the call belongs before the request's own values.
void ZyDataManager::addBasicRequestValue(Json::Value& request) {
    // The channel is asked for once and kept for later requests.
    if (m_channelId.empty()) m_channelId = getChannelID();
    request["time"] = localSeconds();
    engine::String* uid = m_userInfo ? m_userInfo->getUserId() : nullptr;
    // Sent as an empty text before a user is known, while role_id below is left out until the
    // player has one.
    request["uid"] = uid ? uid->getString() : "";
    request["platform"] = m_channelId;
    if (m_playerData && m_playerData->getRoleId())
        request["role_id"] = m_playerData->getRoleId()->getString();
    request["token"] = m_loginToken;
}

std::string ZyDataManager::maskedRequestUrl(const Json::Value& request,
                                            const char* urlFormat) const {
    // Works on a copy, so the request that is sent keeps its real values.
    Json::Value copy = request;
    // Member names can be asked only of an object. They come as a list of their own, so values may
    // be replaced while it is walked.
    if (copy.isObject())
        for (const std::string& key : copy.getMemberNames())
            if (isSecretKey(key)) copy[key] = kMask;
    const std::string text = compact(copy);
    return formatUrl(urlFormat, m_serverAddress, urlEncode(text.data(), text.size()));
}

// Request, format and handler are kept together as one record, from which a failed request can be
// sent again unchanged.
void ZyDataManager::sendHTTPRequest(const Json::Value& request, const char* urlFormat,
                                    AnswerHandler handler) {
    SentRequest sent;
    sent.request = request;
    sent.urlFormat = urlFormat;
    sent.handler = handler;
    send(sent);
}

void ZyDataManager::send(const SentRequest& sent) {
    const std::string text = compact(sent.request);
    const std::string url =
        formatUrl(sent.urlFormat, m_serverAddress, urlEncode(text.data(), text.size()));
    // The masked form is logged, not the URL built above, which holds the token and any password
    // digest.
    engine::log("Request encode = %s\n", maskedRequestUrl(sent.request, sent.urlFormat).c_str());
    engine::HttpRequest* http = engine::HttpRequest::create();
    http->setUrl(url);
    http->setResponseCallback(this,
                              engine::selector<engine::HttpSelector>(&ZyDataManager::onHttpAnswer));
    engine::HttpClient::getInstance()->send(http);
    // The number ties the answer to its request, so several can be under way and come back in any
    // order.
    m_inFlight[http->getNumber()] = sent;
}

bool ZyDataManager::getValueFromResponse(const engine::HttpResponse* response, Json::Value& value) {
    // Emptied first, so a failed read does not leave the members of an earlier answer behind.
    value = Json::Value();
    return response && parseJsonText(response->getResponseData(), value);
}

// The single entry for answers. It finds the request by number, reads the body and then either
// hands the answer to the handler or opens the error dialog. The handler is not called in the
// second case.
void ZyDataManager::onHttpAnswer(engine::HttpClient*, engine::HttpResponse* response) {
    auto it = m_inFlight.find(response ? response->getNumber() : 0);
    // An answer with no request on record, such as one already handled, is ignored.
    if (it == m_inFlight.end()) return;
    // Copied out and erased before anything else runs, because handlers send further requests and
    // so change the map.
    const SentRequest sent = it->second;
    m_inFlight.erase(it);
    Json::Value answer;
    const bool readable = getValueFromResponse(response, answer);
    // Told apart by its format, since these reports have no handler. It comes before both tests
    // below, so that a failed report also lets the next one go.
    if (sent.urlFormat == kTutorialStepReport) tutorialStepReportAnswered();
    // A report sent without a handler waits for nothing, so its answer does nothing, whatever it
    // is.
    if (!sent.handler) return;
    if (!readable) recordFailure(sent, unreadableReason(response), false);
    // The nickname change, the dungeon and the daily free-power data take their unreadable answers
    // themselves; every other one opens the dialog.
    if (!readable && sent.handler != &ZyDataManager::answerModifyNickName &&
        sent.handler != &ZyDataManager::answerDungeon &&
        sent.handler != &ZyDataManager::answerDailyPowerData) {
        // While a dialog is open its retry stays with the request that opened it.
        if (!m_netErrorDialogShown) m_failedRequest = sent;
        handleNetWorkError();
        return;
    }
    // Handlers look here for the request they are answering: answerTable for its format,
    // answerModifyNickName for the name asked for, failAnswer for what to repeat. Just the three
    // handlers named above can get null, so the others read the answer without a test. Adding one
    // to the exceptions means adding a null test to it.
    m_answering = sent;
    (this->*sent.handler)(readable ? &answer : nullptr);
}

void ZyDataManager::recordFailure(const SentRequest& sent, const std::string& reason,
                                  bool refused) {
    m_lastFailure.action = actionOf(sent.urlFormat);
    m_lastFailure.reason = reason;
    m_lastFailure.refused = refused;
    // The count tells a repeated failure from the old one when action and reason are the same.
    ++m_lastFailure.count;
}

void ZyDataManager::showAlert(const std::string& text) {
    // The limit is in bytes. In UTF-8 a Chinese character commonly takes three, so 15 of them make
    // 45 and stay unwrapped, while 16 make 48 and wrap.
    ui()->showAlert(text, 30, text.size() > kAlertWrapBytes);
}

// -1 stands for no event, so no refusal call is found and the message is shown at once.
bool ZyDataManager::checkResult(const Json::Value& answer) { return checkResult(answer, -1); }

// On a refusal it also records the failure, hides the wait overlay and sees to the message, so a
// handler that gets false has just its callback left to settle. Error codes inside accepted
// answers are not looked at here.
bool ZyDataManager::checkResult(const Json::Value& answer, int caller) {
    ZyNetErrorCode* envelope = ZyNetErrorCode::create();
    envelope->loadData(answer);
    // Cleared before the result is known, so a message left by an earlier refusal cannot be shown
    // for this one.
    m_refusalMessage.clear();
    if (envelope->getResult()) return true;
    recordFailure(m_answering,
                  envelope->getMessage() && !envelope->getMessage()->getString().empty()
                      ? envelope->getMessage()->getString()
                      : "refused without a message",
                  true);
    ui()->hideWaitOverlay();
    engine::String* message = envelope->getMessage();
    // The handler must name its event for this to be found. Otherwise the alert opens here and the
    // refusal call's own message comes without the server's text.
    auto refusal = m_refusals.find(caller);
    if (refusal != m_refusals.end() && refusal->second.action.isSet() &&
        refusal->second.timing == kRefusalOnAlertButton) {
        // Shown by the refusal call's own message, whose button runs it.
        m_refusalMessage = message ? message->getString() : std::string();
        return false;
    }
    // A refusal without a message opens no alert, though it is still recorded.
    if (message) showAlert(message->getString());
    return false;
}

// Callers set m_failedRequest beforehand, since that is what the retry button sends.
void ZyDataManager::handleNetWorkError() {
    // At most one dialog: a failure while it is open (a poll, say) waits for the same retry.
    if (m_netErrorDialogShown) return;
    // With no screen to hold it no dialog opens, and the next failure may open one.
    if (!ui()->hasRunningScreen()) return;
    // Remembered so that a retry can bring the overlay back. It is hidden meanwhile, to leave the
    // dialog in view.
    m_loadingWasShown = ui()->isWaitOverlayShown();
    if (m_loadingWasShown) ui()->hideWaitOverlay();
    m_netErrorDialog = dynamic_cast<engine::Node*>(ui()->showNetworkErrorDialog(
        this, engine::selector<engine::ObjectSelector>(&ZyDataManager::reRequest),
        engine::selector<engine::ObjectSelector>(&ZyDataManager::cancelNetWorkError)));
    // Set only when a dialog really opened, as a flag without a dialog would block later ones and
    // leave the player no way to retry.
    if (m_netErrorDialog) m_netErrorDialogShown = true;
}

void ZyDataManager::reRequest(engine::Object* dialog) {
    // The button normally passes its dialog. Called with null, it closes the one kept here.
    closeDialog(dialog ? dialog : m_netErrorDialog.get());
    m_netErrorDialog = nullptr;
    // A second press finds the flag down and sends nothing, so one dialog gives at most one retry.
    if (!m_netErrorDialogShown) return;
    m_netErrorDialogShown = false;
    if (m_loadingWasShown) ui()->showWaitOverlay();
    SentRequest again = m_failedRequest;
    if (!again.urlFormat) return;
    // Just the time is renewed. The other values, the token among them, go out as they were first
    // sent.
    again.request["time"] = localSeconds();
    // Goes through send with the stored handler and gets a new number, so the answer is treated
    // like that of a first attempt.
    send(again);
}

// The flag goes down first, so that a failure following the cancel can open a dialog of its own.
void ZyDataManager::cancelNetWorkError(engine::Object* dialog) {
    m_netErrorDialogShown = false;
    m_netErrorDialog = nullptr;
    // A resume the player gives up on leaves for the home screen, whoever waits.
    if (m_resuming && m_failedRequest.handler == &ZyDataManager::answerDungeonReward) {
        closeDialog(dialog);
        abandonResume();
        return;
    }
    // A screen's own action gets the dialog and has to close it itself, since nothing here does so
    // after the call.
    if (netErrorCancelAction.isSet())
        (netErrorCancelAction.target->*netErrorCancelAction.selector)(dialog);
    else
        defaultCancalAction(dialog);
}

void ZyDataManager::defaultCancalAction(engine::Object* dialog) {
    closeDialog(dialog ? dialog : m_netErrorDialog.get());
    m_netErrorDialog = nullptr;
    m_netErrorDialogShown = false;
    // The player-data callback is the one dropped here. Callbacks of other events stay set after a
    // cancel.
    clearCallback(kEventPlayerData);
}

// Takes a name or a dotted number, each with an optional port. Schemes, paths and spaces fail, as
// their characters are allowed in neither part.
bool ZyDataManager::isServerAddress(const std::string& address) {
    const size_t colon = address.find(':');
    // The first colon splits the text: "a.b:80" gives the host "a.b" and the port "80". A second
    // colon would fall into the port and fail there.
    if (colon != std::string::npos && !isPortText(address.substr(colon + 1))) return false;
    const std::string host = address.substr(0, colon);
    // 253 characters is the longest name DNS allows.
    if (host.empty() || host.size() > 253) return false;
    std::vector<std::string> labels;
    for (size_t at = 0;;) {
        const size_t dot = host.find('.', at);
        // Behind the last dot the count is npos, which takes the rest. Two dots in a row or a dot
        // at the end give an empty label, which isHostLabel refuses.
        labels.push_back(host.substr(at, dot == std::string::npos ? dot : dot - at));
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    bool allDigits = true;
    for (const std::string& label : labels) {
        if (!isHostLabel(label)) return false;
        allDigits = allDigits && isDigits(label);
    }
    // One label with a letter or hyphen makes the host a name. "1.x4" passes, while "a.1" fails
    // because it ends in a number.
    if (!allDigits) return !isDigits(labels.back());  // a name ends in a word
    if (labels.size() != 4) return false;
    // Each of the four parts has one to three digits and is read as decimal, so "010" counts as 10
    // and "256" fails.
    for (const std::string& part : labels)
        if (part.size() > 3 || std::strtol(part.c_str(), nullptr, 10) > 255) return false;
    return true;
}

// Start-up and login actions.

void ZyDataManager::requestServerIP() {
    // Built without addBasicRequestValue, since this can run before there is a user or a token.
    // The access code takes their place.
    Json::Value request(Json::objectValue);
    request["time"] = localSeconds();
    request["sign"] =
        engine::UserDefaults::getInstance()->getProtectedString(kSignKey, kDefaultSign);
    request["channel"] = getChannelID();
    request["version"] = getVersion();
    sendHTTPRequest(request, kGetServerIPRequest, &ZyDataManager::answerServerIP);
}

// Like the address request it carries the access code. Its answer brings the token that later
// requests send.
void ZyDataManager::requestGameInitInfo() {
    Json::Value request(Json::objectValue);
    request["time"] = localSeconds();
    request["sign"] =
        engine::UserDefaults::getInstance()->getProtectedString(kSignKey, kDefaultSign);
    request["channel"] = getChannelID();
    sendHTTPRequest(request, kGameInitDataRequest, &ZyDataManager::answerGameInit);
}

void ZyDataManager::requestDailyActInfo() {
    Json::Value request(Json::objectValue);
    request["channel"] = getChannelID();
    sendHTTPRequest(request, kDailyActInfoRequest, &ZyDataManager::answerDailyActInfo);
}

// The tables share one handler, so the format sent here is what tells answerTable which of them
// has come.
void ZyDataManager::requestTable(int event) {
    const TableRequest* table = tableOfEvent(event);
    if (!table) return;
    Json::Value request(Json::objectValue);
    request["time"] = localSeconds();
    sendHTTPRequest(request, table->urlFormat, &ZyDataManager::answerTable);
}

// This and the next ten only name their table's event. A callback for that same event must be set
// beforehand to hear of the answer.
void ZyDataManager::getMapInfoRequest() { requestTable(kEventMapList); }
void ZyDataManager::getMapConfRequest() { requestTable(kEventMapConf); }
void ZyDataManager::requestPetSkillConfData() { requestTable(kEventSkillConf); }
void ZyDataManager::requestPetHandBookData() { requestTable(kEventPetHandBook); }
void ZyDataManager::getTreasureBoxInfoRequest() { requestTable(kEventTreasureBoxList); }
void ZyDataManager::getPetEvolveMaterialsInfoRequest() { requestTable(kEventPetEvolveConf); }
void ZyDataManager::getPetReinforceMaterialsInfoRequest() { requestTable(kEventPetReinforceConf); }
void ZyDataManager::getPetExtraEvolveInfoRequest() { requestTable(kEventPetExtraEvolveConf); }
void ZyDataManager::getMonsterConfInfoRequest() { requestTable(kEventMonsterConf); }
void ZyDataManager::getDungeonMonsterInfoRequest() { requestTable(kEventDungeonMonster); }
void ZyDataManager::getPetExpRequest() { requestTable(kEventPetExp); }

// Expects the password as a digest and sends it unchanged. The login type goes out as text,
// creatable as a number.
void ZyDataManager::requestUserInfoData(int loginType, const std::string& account,
                                        const std::string& passwordDigest, int creatable) {
    Json::Value request(Json::objectValue);
    request["time"] = localSeconds();
    request["user_pid"] = account;
    request["pwd"] = passwordDigest;
    request["logintype"] = std::to_string(loginType);
    request["creatable"] = creatable;
    sendHTTPRequest(request, kGetUserInfoDataRequest, &ZyDataManager::answerLogin);
}

void ZyDataManager::thirdPartyQiHuLogin(const std::string& code) {
    record("thirdPartyQiHuLogin", {code});
    Json::Value request(Json::objectValue);
    // The channel requests put Login_ or Ref_ in their member names, and the log's masking depends
    // on it. Renaming one can make its value readable there.
    request["QiHuLogin_token"] = code;
    sendHTTPRequest(request, kUserQiHuLoginRequest, &ZyDataManager::answerChannelLogin);
}

// Renews the tokens of a user already logged in, so its answer goes to a handler of its own that
// does not ask for the player again.
void ZyDataManager::thirdPartyQiHuRefToken(const std::string& token) {
    Json::Value request(Json::objectValue);
    request["QiHuRef_token"] = token;
    sendHTTPRequest(request, kUserQiHuRefTokenRequest, &ZyDataManager::answerQiHuRefToken);
}

void ZyDataManager::requestWDJLogin(const std::string& token, const std::string& uid,
                                    const std::string& nick) {
    record("requestWDJLogin", {token, uid, nick});
    Json::Value request(Json::objectValue);
    request["WDJLogin_token"] = token;
    request["WDJLogin_uid"] = uid;
    request["WDJLogin_nick"] = nick;
    sendHTTPRequest(request, kUserWDJLoginRequest, &ZyDataManager::answerChannelLogin);
}

void ZyDataManager::requestOPPOLogin(const std::string& token, const std::string& secret) {
    record("requestOPPOLogin", {token, secret});
    Json::Value request(Json::objectValue);
    request["OPPOLogin_token"] = token;
    request["OPPOLogin_secret"] = secret;
    sendHTTPRequest(request, kUserOPPOLoginRequest, &ZyDataManager::answerChannelLogin);
}

void ZyDataManager::requestXiaoMiLogin(const std::string& token, const std::string& uid,
                                       const std::string& signature) {
    record("requestXiaoMiLogin", {token, uid, signature});
    Json::Value request(Json::objectValue);
    request["XiaoMiLogin_token"] = token;
    request["XiaoMiLogin_uid"] = uid;
    request["XiaoMiLogin_signature"] = signature;
    sendHTTPRequest(request, kUserXiaoMiLoginRequest, &ZyDataManager::answerChannelLogin);
}

void ZyDataManager::requestRegister(const std::string& account, const std::string& digest) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["user_pid"] = account;
    request["pwd"] = digest;
    sendHTTPRequest(request, kRegisterRequest, &ZyDataManager::answerRegister);
}

void ZyDataManager::requestCoreGamerVerify(const std::string& cellphone, const std::string& weixin,
                                           const std::string& qq) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["cellphone"] = cellphone;
    request["weixin"] = weixin;
    request["qq"] = qq;
    sendHTTPRequest(request, kCoreGamerVerifyRequest, &ZyDataManager::answerCoreGamerVerify);
}

// Repeats part of the basic values by hand and leaves out role_id, as the answer is what brings
// the player. The rest describes the device.
void ZyDataManager::requestPlayerData() {
    if (m_channelId.empty()) m_channelId = getChannelID();
    Json::Value request(Json::objectValue);
    request["time"] = localSeconds();
    engine::String* uid = m_userInfo ? m_userInfo->getUserId() : nullptr;
    request["uid"] = uid ? uid->getString() : "";
    request["platform"] = m_channelId;
    request["model"] = getDeviceModel();
    request["osversion"] = getOSVersion();
    request["clientversion"] = getVersion();
    engine::View* view = engine::Director::getInstance()->getView();
    // "%f" writes a float of up to 39 digits, a point, 6 decimals and a sign, 47 characters in
    // all. Two of them, the underscore and the closing zero make 96.
    char size[96];
    // A view of 640 by 960 gives "640.000000_960.000000". Without a view both figures are zero.
    std::snprintf(size, sizeof size, "%f_%f", view ? view->getFrameSize().width : 0.0f,
                  view ? view->getFrameSize().height : 0.0f);
    request["screensize"] = size;
    request["connecttype"] = getNetConnectType();
    request["cpucores"] = std::to_string(getNumOfCores());
    request["memsize"] = getTotalMemory();
    request["token"] = m_loginToken;
    sendHTTPRequest(request, kGetPlayerDataRequest, &ZyDataManager::answerPlayerData);
}

void ZyDataManager::requestRecoveryPower(bool byTime) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["product_number"] = "1";
    request["recover_by_time"] = byTime ? 1 : 0;
    request["role_power"] = m_playerData ? m_playerData->getRolePower() : 0;
    // Replaces the current time that addBasicRequestValue set with the time kept for the player's
    // power, so it must come after that call.
    request["time"] = std::to_string(m_playerData ? m_playerData->getPowerTime() : 0);
    sendHTTPRequest(request, kRevertPowerRequest, &ZyDataManager::answerRecoveryPower);
}

void ZyDataManager::requestModifyNickName(const std::string& nickname) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["nickname"] = nickname;
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) request["step"] = tutorial->getNetWorkStep();
    sendHTTPRequest(request, kModifyNickNameRequest, &ZyDataManager::answerModifyNickName);
}

void ZyDataManager::requestResetGame() {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    engine::String* eid = m_userInfo ? m_userInfo->getUserEId() : nullptr;
    request["eid"] = eid ? eid->getString() : "";
    sendHTTPRequest(request, kResetGameRequest, &ZyDataManager::answerResetGame);
}

// Reports wait in a queue and go one at a time, so the server gets the steps in the order they
// were reached even when a connection is slow.
void ZyDataManager::reportTutorialStep(int step) {
    record("reportTutorialStep", {std::to_string(step)});
    m_stepReportsWaiting.push_back(step);
    // A report whose answer the client no longer awaits (a purged client) holds nothing up.
    if (m_stepReportOut && engine::HttpClient::getInstance()->pendingCount() == 0)
        m_stepReportOut = false;
    if (!m_stepReportOut) sendNextTutorialStepReport();
}

void ZyDataManager::sendNextTutorialStepReport() {
    if (m_stepReportsWaiting.empty()) return;
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["step"] = m_stepReportsWaiting.front();
    // Taken off the queue before its answer is known, so a report that fails is not repeated.
    m_stepReportsWaiting.pop_front();
    m_stepReportOut = true;
    // Without a handler no error dialog can open for it, and onHttpAnswer knows its answer by the
    // format alone.
    sendHTTPRequest(request, kTutorialStepReport, nullptr);
}

// Whatever the answer, the next waiting report may go.
void ZyDataManager::tutorialStepReportAnswered() {
    m_stepReportOut = false;
    sendNextTutorialStepReport();
}

// Sent at once, beside the queue for the steps, so its order among them is not fixed.
void ZyDataManager::reportOpenTutorialTip(int tipId) {
    record("reportOpenTutorialTip", {std::to_string(tipId)});
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    request["open_tip"] = tipId;
    sendHTTPRequest(request, kOpenTutorialTipReport, nullptr);
}

// Answers.

void ZyDataManager::answerServerIP(const Json::Value* answer) {
    // The event goes to checkResult too, so that a refusal call waiting for the alert's button
    // gets the server's message in its own alert instead of a second one.
    if (!checkResult(*answer, kEventServerAddress)) return refuseCallback(kEventServerAddress);
    const Json::Value& url = jsonMember(*answer, "request_url");
    if (url.isString()) {
        // The address of every later request: only a host with an optional port replaces it.
        if (isServerAddress(url.asString()))
            setServerIP(url.asString());
        else
            engine::log("CPP the server named an address that is no host:port; %s is kept",
                        m_serverAddress.c_str());
    }
    // Runs whether or not the address was replaced, so start-up goes on with the one kept.
    runCallback(nullptr, kEventServerAddress);
}

void ZyDataManager::answerGameInit(const Json::Value* answer) {
    if (!checkResult(*answer, kEventGameInit)) return refuseCallback(kEventGameInit);
    std::stringstream ss;
    const Json::Value& token = jsonMember(*answer, "token");
    // addBasicRequestValue sends this with each request it prepares. An answer without a token
    // leaves the old one in use.
    if (token.isString()) m_loginToken = token.asString();
    zyrecord::readInt(ss, *answer, "openBox_use_mstone", g_zyStoneNumToOpenBox);
    zyrecord::readInt(ss, *answer, "buyBack_user_mstone", g_zyStoneNumToRevive);
    zyrecord::readInt(ss, *answer, "revertPower_use_mstone", g_zyStoneNumToRecoveryPower);
    zyrecord::readInt(ss, *answer, "buyBag_use_mstone", g_zyStoneNumToExtendPackage);
    zyrecord::readInt(ss, *answer, "extendFriendMax_user_mstone", g_zyStoneNumToExtendFriend);
    // What must be added to the device's clock to get the server's: a server at 1000 and a device
    // at 940 give 60. It is negative when the device runs ahead.
    if (jsonHasMember(*answer, "server_time"))
        m_serverTimeOffset = convertValueToInt(ss, jsonMember(*answer, "server_time")) -
                             engine::Clock::getInstance()->wallSeconds();
    runCallback(ZyJsonResponse::create(*answer), kEventGameInit);
}

void ZyDataManager::answerDailyActInfo(const Json::Value* answer) {
    if (!checkResult(*answer, kEventDailyConf)) return refuseCallback(kEventDailyConf);
    std::stringstream ss;
    const Json::Value& card = jsonMember(*answer, "monthcard_conf");
    const char* const cardKeys[] = {"price", "mstone_firsttime", "mstone_everyday",
                                    "free_reborn_times", "free_big_power_times"};
    // The order of the keys fixes the places in m_monthCard, from the price at 0 to the free
    // big-power times at 4, so a new key may only go at the end.
    for (int i = 0; i < 5; ++i) zyrecord::readInt(ss, card, cardKeys[i], m_monthCard[i]);
    zyrecord::readInt(ss, *answer, "activityMapLimitLevel", m_activityMapLimitLevel);
    const Json::Value& branch = jsonMember(*answer, "IsOpen_branchlineMap");
    if (!branch.isNull()) {
        // A JSON true is tested by itself, beside the conversion to a number, so the switch can
        // come in either form.
        m_branchLineMapOpen =
            convertValueToInt(ss, branch) != 0 || (branch.isBool() && branch.asBool());
        // The player may not be loaded yet. The flag is kept on the manager as well, and
        // answerPlayerData passes it to the new record.
        if (m_playerData) m_playerData->setIsOpenBranchLineMap(m_branchLineMapOpen);
    }
    loadOnlineRewards(jsonMember(*answer, "online_rewards"));
    // Emptied before the reading, so windows from an earlier answer do not stay when this one
    // brings none.
    m_timeBuckets.clear();
    const Json::Value& windows = jsonMember(jsonMember(*answer, "daily_revert_power"), "time");
    if (windows.isArray()) {
        for (const Json::Value& window : windows) {
            // Six numbers for each window, hour, minute and second of the start and then of the
            // end: 12:00:00 to 14:30:00 becomes 12, 0, 0, 14, 30, 0.
            std::vector<int> bucket;
            for (const char* end : {"start_time", "end_time"})
                for (const char* part : {"hour", "minute", "second"})
                    bucket.push_back(
                        convertValueToInt(ss, jsonMember(jsonMember(window, end), part)));
            m_timeBuckets.push_back(bucket);
        }
    }
    const Json::Value& bigPower = jsonMember(*answer, "big_power");
    bool on = m_bigPowerOn;
    zyrecord::readBool(ss, bigPower, "isOn", on);
    m_bigPowerOn = on;
    zyrecord::readInt(ss, bigPower, "use_mstone", m_bigPower[0]);
    zyrecord::readInt(ss, bigPower, "duration", m_bigPower[1]);
    zyrecord::readInt(ss, bigPower, "increase", m_bigPower[2]);
    runCallback(nullptr, kEventDailyConf);
}

void ZyDataManager::answerTable(const Json::Value* answer) {
    const TableRequest* table = tableOfFormat(m_answering.urlFormat);
    if (!table) return;
    if (!checkResult(*answer, table->event)) return refuseCallback(table->event);
    // A failed save is logged and goes no further: the callback runs all the same, so the screen
    // waiting for the table is not held up.
    if (!table->save(*answer)) engine::log("The %s table cannot be saved\n", table->action);
    // Receivers of the tables without the 1 get null, which here does not mean failure.
    runCallback(table->withOne ? integer(1) : nullptr, table->event);
}

// The identity is loaded first, because requestPlayerData takes the uid from it. The callback runs
// before that request, which gives the screen the chance to register for the player data.
void ZyDataManager::loginAccepted(const Json::Value& answer, int caller) {
    m_userInfo->loadData(answer);
    const Json::Value& pwd = jsonMember(jsonMember(answer, "user_info"), "user_pwd");
    if (pwd.isString()) m_userInfo->setUserPwd(engine::String::create(pwd.asString()));
    runCallback(integer(1), caller);
    requestPlayerData();
}

void ZyDataManager::answerLogin(const Json::Value* answer) {
    // A refused account login still answers its screen, with nothing.
    if (!checkResult(*answer)) return runCallback(nullptr, kEventLogin);
    loginAccepted(*answer, kEventLogin);
}

// A refused channel login drops its callback.
void ZyDataManager::answerChannelLogin(const Json::Value* answer) {
    int event = -1;
    // The format of the request tells the channel, and with it the event whose callback is
    // waiting.
    for (const ChannelLogin& channel : kChannelLogins)
        if (channel.urlFormat == m_answering.urlFormat) event = channel.event;
    if (event < 0) return;
    if (!checkResult(*answer, event)) return refuseCallback(event);
    loginAccepted(*answer, event);
}

void ZyDataManager::answerQiHuRefToken(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventQiHuRefreshToken);
    std::stringstream ss;
    // A token the answer left out keeps the one the identity holds.
    const Json::Value& tokens = jsonMember(*answer, "reftoken_info");
    // Held by references of their own, since reSetQiHuToken below is given both and may replace
    // the very strings read here.
    engine::RefPtr<engine::String> access = m_userInfo->getAccessToken();
    engine::RefPtr<engine::String> refresh = m_userInfo->getRefreshToken();
    zyrecord::readStr(ss, tokens, "access_token", access);
    zyrecord::readStr(ss, tokens, "refresh_token", refresh);
    m_userInfo->reSetQiHuToken(access, refresh);
    runCallback(integer(1), kEventQiHuRefreshToken);
}

void ZyDataManager::answerRegister(const Json::Value* answer) {
    if (!checkResult(*answer)) {
        ZyNetErrorCode* envelope = ZyNetErrorCode::create();
        envelope->loadData(*answer);
        // The screen gets -19 for this code, where the minus keeps it apart from a stone reward.
        // Any other refusal drops the callback.
        if (envelope->getErrorCode() == 19)
            runCallback(integer(-19), kEventRegister);
        else
            clearCallback(kEventRegister);
        return;
    }
    const Json::Value& reward = jsonMember(*answer, "register_mstone_reward");
    // Success can arrive as null, when the answer names no whole-number reward.
    runCallback(reward.isInt() ? integer(reward.asInt()) : nullptr, kEventRegister);
}

void ZyDataManager::answerCoreGamerVerify(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventCoreGamerVerify);
    const Json::Value& reward = jsonMember(*answer, "verifyCoreGamer_mstone_reward");
    // Runs before the contacts are stored below, so the screen still finds the old ones on the
    // identity during this call.
    runCallback(reward.isInt() ? integer(reward.asInt()) : nullptr, kEventCoreGamerVerify);
    // A contact the answer left out keeps the identity's own.
    std::stringstream ss;
    engine::RefPtr<engine::String> cellphone = m_userInfo->getCellphone();
    engine::RefPtr<engine::String> weixin = m_userInfo->getWeixin();
    engine::RefPtr<engine::String> qq = m_userInfo->getQQ();
    zyrecord::readStr(ss, *answer, "cellphone", cellphone);
    zyrecord::readStr(ss, *answer, "weixin", weixin);
    zyrecord::readStr(ss, *answer, "qq", qq);
    m_userInfo->setCellphone(cellphone);
    m_userInfo->setWeixin(weixin);
    m_userInfo->setQQ(qq);
}

void ZyDataManager::answerPlayerData(const Json::Value* answer) {
    if (!checkResult(*answer, kEventPlayerData)) return refuseCallback(kEventPlayerData);
    // The new record is the data manager's while it loads (the tutorial's loan pets join it);
    // a record that cannot be loaded gives the old one back.
    engine::RefPtr<ZyPlayerData> previous = m_playerData;
    // The reference in previous keeps the old record alive while the new one stands in its place.
    ZyPlayerData* player = ZyPlayerData::create();
    m_playerData = player;
    if (!player || !player->loadData(*answer)) {
        m_playerData = previous;
        // The retry asks for the player again.
        recordFailure(m_answering, "a player record that cannot be loaded", false);
        if (!m_netErrorDialogShown) m_failedRequest = m_answering;
        handleNetWorkError();
        return;
    }
    player->setIsOpenBranchLineMap(m_branchLineMapOpen);
    // The pets are sorted, the branch-map flag set and the timers started before the callback, so
    // the screen starts from a complete player.
    setPlayerAllPetsDataSortType(kDataSortNewest, false, false);
    startPlayerTimers();
    runCallback(integer(1), kEventPlayerData);
}

void ZyDataManager::answerRecoveryPower(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventRecoverPower);
    // Power and date belong together: an answer with just one of them changes neither.
    if (m_playerData && jsonHasMember(*answer, "role_power") &&
        jsonHasMember(*answer, "role_power_date")) {
        // Both figures, then one refresh of the head bars: the countdown, drawn once a second,
        // must count from the new date.
        ZyPlayerNoticeHold hold(m_playerData);
        std::stringstream ss;
        m_playerData->setRolePower(convertValueToInt(ss, jsonMember(*answer, "role_power")));
        m_playerData->updatePowerTime(
            convertValueToInt(ss, jsonMember(*answer, "role_power_date")));
    }
    runCallback(integer(1), kEventRecoverPower);
}

void ZyDataManager::answerModifyNickName(const Json::Value* answer) {
    // Unreadable answers come here as null and give the screen a 0 instead of the retry dialog.
    if (!answer) {
        runCallback(integer(0), kEventNickname);
        return;
    }
    if (!checkResult(*answer)) {
        ZyNetErrorCode* envelope = ZyNetErrorCode::create();
        envelope->loadData(*answer);
        // During the tutorial the screen itself is told, with -17. Later the player sees a fixed
        // text and the callback is dropped.
        if (jsonHasMember(*answer, "error_code") && envelope->getErrorCode() == 17) {
            if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
                runCallback(integer(-17), kEventNickname);
                return;
            }
            showAlert(CGameData::sharedInstance()->GetDisStr(497));
        }
        clearCallback(kEventNickname);
        return;
    }
    // The name the server answered, which it may have normalised, else the one asked for; its
    // notice refreshes the head bars.
    const Json::Value& name = jsonMember(*answer, "nickname");
    // m_answering still holds the request as it was sent, so the name asked for need not be kept
    // anywhere else.
    const Json::Value& asked = jsonMember(m_answering.request, "nickname");
    if (m_playerData && (name.isString() || asked.isString()))
        m_playerData->setNickName(
            engine::String::create(name.isString() ? name.asString() : asked.asString()));
    runCallback(integer(1), kEventNickname);
}

void ZyDataManager::answerResetGame(const Json::Value* answer) {
    // The screen hears of a reset only when the server accepted it. A refusal ends with
    // checkResult's alert.
    if (!checkResult(*answer)) return clearCallback(kEventResetGame);
    runCallback(integer(1), kEventResetGame);
}
