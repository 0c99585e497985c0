// The process-wide file downloader: a socket that is its own observer, with one-shot callbacks.
#pragma once

#include <string>

#include "Network/ZyHttpSocket.h"
#include "engine/base/Selector.h"

class ZyHttpDownload : public ZyHttpSocket, public ZyHttpObserver {
public:
    // Made on first use, after the director, so that it is purged before it.
    static ZyHttpDownload* sharedHttpDownload();
    static void purgeSharedHttpDownload();

    using ZyHttpSocket::HttpDownloadFile;
    void HttpDownloadFile(const std::string& url, const std::string& localPath);

    // Each replaces the one stored before; a stored callback is cleared before it is called,
    // so it runs at most once per registration. Success gives an engine integer 1, the
    // others null. Targets are not retained.
    void setSuccessCallback(engine::Object* target, engine::ObjectSelector selector);
    void setFailCallback(engine::Object* target, engine::ObjectSelector selector);
    void setProcessCallback(engine::Object* target, engine::ObjectSelector selector);
    // Drops every callback aimed at `target` (a screen going away calls it).
    void clearCallbacks(engine::Object* target);

    void Download_Fail(ZyHttpSocket* socket) override;
    void Download_Success(ZyHttpSocket* socket) override;
    void Download_Progress(ZyHttpSocket* socket) override;

private:
    friend class engine::Singleton<ZyHttpDownload>;
    ZyHttpDownload();

    struct Callback {
        engine::Object* target = nullptr;
        engine::ObjectSelector selector = nullptr;
    };
    static void fire(Callback& slot, engine::Object* argument);

    Callback m_success;
    Callback m_fail;
    Callback m_process;
};
