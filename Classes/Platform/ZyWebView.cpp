// The web view's calls on the activity.
#include "Platform/ZyWebView.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/Utils/ZyNumbers.h"
#include "Platform/RuneDashActivity.h"

void ZyWebView::showWebView(const std::string& url, float x, float y, float width, float height) {
    ZyLayout* layout = ZyLayout::sharedInstance();
    engine::Point origin = layout->getGameViewOriginal();
    auto real = [layout](float length) {
        return ZyTruncateToInt(layout->convertDesignToReal(length));
    };
    RuneDashActivity display;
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
