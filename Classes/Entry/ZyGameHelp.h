// The help screens: the list of five help topics and the page of one topic, shown in the Java
// side's web view.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"

class ZyLabel;

// A help topic: its title and the address of its page.
class ZyGameHelpItem : public engine::Object {
public:
    static ZyGameHelpItem* create() { return engine::finishCreate(new ZyGameHelpItem(), true); }
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const std::string& getUrl() const { return m_url; }
    void setUrl(const std::string& url) { m_url = url; }

private:
    ZyGameHelpItem() = default;
    std::string m_title;
    std::string m_url;
};

class ZyGameHelp : public ZyLayer {
public:
    static constexpr int kTopicCount = 5;

    static ZyGameHelp* create();
    ~ZyGameHelp() override;
    void onEnter() override;
    void onExit() override;
    // Back at the root of its controller opens the home screen.
    void popOperationInRootLayerNotify() override;
    // A topic's button: its page pushed with the horizontal slide.
    void goDetailButtonCallback(engine::Object* item);

    // ZyGameHelpItem, in order.
    engine::Array* getItems() const { return m_items; }

protected:
    ZyGameHelp() = default;
    bool init() override;

private:
    engine::RefPtr<engine::Array> m_items = engine::Array::create();
};

class ZyGameHelpDetail : public ZyLayer {
public:
    static ZyGameHelpDetail* create(ZyGameHelpItem* item);
    // The web view goes with the page when it was not taken away by the pop.
    ~ZyGameHelpDetail() override;
    void onEnter() override;
    void onExit() override;
    // Popped with the slide: the web view goes at once, so that none stays over the list.
    void bePopedNotify() override;

    ZyGameHelpItem* getItem() const { return m_item; }
    ZyLabel* getTitleLabel() const { return m_title; }
    bool isWebViewShown() const { return m_webViewShown; }

protected:
    ZyGameHelpDetail() = default;
    bool initWithItem(ZyGameHelpItem* item);

private:
    void removeWebView();

    engine::RefPtr<ZyGameHelpItem> m_item;
    ZyLabel* m_title = nullptr;
    bool m_webViewShown = false;
};
