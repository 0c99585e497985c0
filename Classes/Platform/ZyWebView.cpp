// The web view's calls on the activity.
#include "Platform/ZyWebView.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/Utils/ZyNumbers.h"
#include "Platform/RuneDashActivity.h"
#include "engine/platform/UserDefaults.h"

// Sends each web view request to the Java activity by method name and JNI signature, and makes the
// call only when prepare succeeds. showWebView passes the rectangle first and then hands the URL
// to updateURL, while pageAddress builds an address from the stored host or the default one.
const char* const ZyWebView::kWebHostKey = "GameWebHost";
const char* const ZyWebView::kDefaultWebHost = "127.0.0.1:8080";

namespace {
// Letters, digits, dots and hyphens, then at most one ":" with digits: nothing that could turn
// the address into another scheme, path or user part.
bool isHostAndPort(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    const size_t colon = host.find(':');
    for (size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (colon != std::string::npos && i > colon) {
            if (!digit) return false;
        } else if (i != colon && !digit && !letter && c != '.' && c != '-') {
            return false;
        }
    }
    // Without a colon, find gives npos, which is neither 0 nor size - 1, so a plain host passes.
    // ":80" and "host:" fail here, while "a:1:2" has already failed in the loop at its second
    // colon.
    return colon != 0 && colon != host.size() - 1;
}
}  // namespace

void ZyWebView::showWebView(const std::string& url, float x, float y, float width, float height) {
    ZyLayout* layout = ZyLayout::sharedInstance();
    engine::Point origin = layout->getGameViewOriginal();
    auto real = [layout](float length) {
        return ZyTruncateToInt(layout->convertDesignToReal(length));
    };
    RuneDashActivity display;
    // The list must keep the four ints of the signature in this order: x, y, width, height.
    if (display.prepare("displayWebView", "(IIII)V"))
        display.callVoid({real(x + origin.x), real(y + origin.y), real(width), real(height)});
    updateURL(url);
}

void ZyWebView::updateURL(const std::string& url) {
    RuneDashActivity call;
    if (call.prepare("updateURL", "(Ljava/lang/String;)V")) call.callVoid({url});
}

void ZyWebView::removeWebView() {
    RuneDashActivity call;
    if (call.prepare("removeWebView", "()V")) call.callVoid();
}

std::string ZyWebView::pageAddress(const std::string& path) {
    const std::string host =
        engine::UserDefaults::getInstance()->getStringForKey(kWebHostKey, kDefaultWebHost);
    // The path is appended as it comes, after its own slash, so callers pass it without a leading
    // one.
    return "http://" + (isHostAndPort(host) ? host : std::string(kDefaultWebHost)) + "/" + path;
}
