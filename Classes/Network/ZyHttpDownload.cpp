// The process-wide file downloader and its one-shot callbacks.
#include "Network/ZyHttpDownload.h"

#include "engine/base/Values.h"
#include "engine/scene/Director.h"

// Runs the shared download and passes its outcome to engine targets. The object registers itself
// as its socket's observer, so the events the base class delivers come back to the Download_
// overrides, which hand the matching slot to fire. Callbacks have to be registered again for each
// download, because fire empties the slot it uses. A slot whose event did not come keeps its
// target until it is replaced or cleared.
ZyHttpDownload* ZyHttpDownload::sharedHttpDownload() {
    if (!engine::Singleton<ZyHttpDownload>::peek()) engine::Director::getInstance();
    return engine::Singleton<ZyHttpDownload>::instance();
}

void ZyHttpDownload::purgeSharedHttpDownload() { engine::Singleton<ZyHttpDownload>::purge(); }

ZyHttpDownload::ZyHttpDownload() { setObserver(this); }

void ZyHttpDownload::HttpDownloadFile(const std::string& url, const std::string& localPath) {
    ZyHttpSocket::HttpDownloadFile(url, localPath, 3);
}

void ZyHttpDownload::setSuccessCallback(engine::Object* target, engine::ObjectSelector selector) {
    m_success = Callback{target, selector};
}

void ZyHttpDownload::setFailCallback(engine::Object* target, engine::ObjectSelector selector) {
    m_fail = Callback{target, selector};
}

void ZyHttpDownload::setProcessCallback(engine::Object* target, engine::ObjectSelector selector) {
    m_process = Callback{target, selector};
}

void ZyHttpDownload::clearCallbacks(engine::Object* target) {
    for (Callback* slot : {&m_success, &m_fail, &m_process})
        if (slot->target == target) *slot = Callback{};
}

void ZyHttpDownload::fire(Callback& slot, engine::Object* argument) {
    if (!slot.target || !slot.selector) return;
    Callback held = slot;
    // Emptied before the call, so a callback that registers itself again for the next download
    // keeps that new registration.
    slot = Callback{};
    (held.target->*held.selector)(argument);
}

void ZyHttpDownload::Download_Fail(ZyHttpSocket*) { fire(m_fail, nullptr); }

void ZyHttpDownload::Download_Success(ZyHttpSocket*) {
    fire(m_success, engine::Integer::create(1));
}

void ZyHttpDownload::Download_Progress(ZyHttpSocket*) { fire(m_process, nullptr); }
