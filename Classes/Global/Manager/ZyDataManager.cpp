// The data manager (stand-in): order texts and the record of what was asked.
#include "Global/Manager/ZyDataManager.h"

int g_zyStoneNumToOpenBox = 30;

std::string ZyDataManager::extractOrder(const std::string& payResult) {
    if (payResult.find(':') == std::string::npos) return payResult;
    std::size_t dash = payResult.rfind('-');
    return dash == std::string::npos ? payResult : payResult.substr(0, dash);
}

void ZyDataManager::thirdPartyPayCallback(const std::string& order, bool retry) {
    if (order.empty()) return;
    record("thirdPartyPayCallback", {order, retry ? "true" : "false"});
}

const std::string& ZyDataManager::getPendingOrderText(ZyPayChannel channel) const {
    static const std::string kNone;
    return channel >= 0 && channel < kZyPayChannelCount ? m_pendingOrderTexts[channel] : kNone;
}

void ZyDataManager::setPendingOrderText(ZyPayChannel channel, const std::string& text) {
    if (channel >= 0 && channel < kZyPayChannelCount) m_pendingOrderTexts[channel] = text;
}

void ZyDataManager::record(const char* name, const std::vector<std::string>& args) {
    std::string line = std::string(name) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i];
    m_standInCalls.push_back(line + ")");
}
