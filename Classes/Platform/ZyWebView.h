// The web view the Java side shows over the game (help pages, notices).
#pragma once

#include <string>

#include "engine/base/Object.h"

// No state of its own: the web view lives on the Java side.
class ZyWebView : public engine::Object {
public:
    // A rectangle in design points, shifted by the game view's origin and converted to real
    // pixels (each truncated), then the URL. Each of the two calls is skipped on its own when
    // the Java side lacks its method.
    static void showWebView(const std::string& url, float x, float y, float width, float height);
    static void updateURL(const std::string& url);
    static void removeWebView();

    // The address of a page of the game's web site: "http://<web host>/<path>". The host is the
    // user default "GameWebHost" when it reads as a host name with an optional port, else
    // kDefaultWebHost.
    static std::string pageAddress(const std::string& path);
    static const char* const kWebHostKey;
    static const char* const kDefaultWebHost;
};
