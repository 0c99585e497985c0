// The test rig: boots the engine headless and drives it through the virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

class Application;
class HeadlessAudioBackend;
class Node;
class Scene;
class ScrollView;
class TableView;

namespace test {
class ScriptedTransport;
}

namespace test {

// The scissors in force where a node draws.
struct Clip {
    bool found = false;          // false when neither the node nor a descendant drew
    ScissorRecord viewScissor;   // set through View::setScissorInPoints
    ScissorRecord pixelScissor;  // set through Renderer::setScissorPixels
};

struct RigOptions {
    // The frame in pixels and the design resolution in points (shown whole).
    int frameWidth = 640;
    int frameHeight = 960;
    float designWidth = 640;
    float designHeight = 960;
    // Makes the application whose launch runs at every boot; none when empty.
    std::function<std::unique_ptr<Application>()> makeApplication;
    // 2026-01-05 09:00:00 UTC, a Monday.
    int64_t wallEpoch = 1767603600;
};

class Rig {
public:
    // While alive, the Java bridge acts as if there were no JVM.
    class JvmHidden {
    public:
        JvmHidden();
        ~JvmHidden();
        JvmHidden(const JvmHidden&) = delete;
        JvmHidden& operator=(const JvmHidden&) = delete;
    };

    explicit Rig(const RigOptions& options = RigOptions());
    ~Rig();
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Runs a new empty scene and steps a frame, so that it has entered.
    Scene* runScene();

    // Time.
    void stepFrames(int n = 1);
    // Whole frames covering at least `seconds`.
    void advance(double seconds);
    // Steps until pred() holds or maxFrames ran; true when it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames);
    // For real-network tests: between frames it waits (up to `wallLimit` seconds in all) until
    // the main-thread queue holds something, then steps one frame; pred() is asked during the
    // wait too, for what another thread makes true. True when pred() held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames, double wallLimit);
    // For real-network tests of screens that also move on frames alone (delays, timers): steps
    // frames at full speed, save that while `inFlight()` holds (by default: the HTTP client has
    // a request out) and nothing waits in the main-thread queue, it waits rather than steps, so
    // no virtual time passes while an answer is on its way, however slow the machine. True when
    // pred() held; false after maxFrames frames or `wallLimit` seconds in all.
    bool runUntil(const std::function<bool()>& pred, int maxFrames, double wallLimit,
                  const std::function<bool()>& inFlight = nullptr);
    uint64_t frame() const;

    // Reading back.
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;
    std::vector<MessageBoxRecord> messageBoxes() const;
    // Counted in debug builds only (-1 otherwise): a test of what is freed skips without it,
    // `if (!test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count";`, and a test
    // that checks more than that guards only its counts.
    long liveObjects() const;
    static bool countsLiveObjects();
    const std::string& writablePath() const { return m_writablePath; }
    // The HTTP client's scripted transport; null after useCurlTransport().
    ScriptedTransport* http() const;
    // Sends the HTTP client's requests over the network from now on (for loopback tests).
    void useCurlTransport();
    // Boots the process's one JVM on first use, with `jars` as its class path, -Xrs and
    // -Xcheck:jni; the jars of the first boot stand. True when the bridge has a VM.
    bool java(const std::vector<std::string>& jars = {});
    // Hides the JVM from the bridge for the scope of the returned guard.
    JvmHidden withoutJvm() const { return JvmHidden(); }
    // What the audio engine played; null when a test installed another back end.
    HeadlessAudioBackend* audio() const;
    // The running scene visited into a fresh renderer; nothing else changes.
    std::vector<DrawItem> drawItems() const;
    // Of those, the items the node itself drew (not its descendants).
    std::vector<DrawItem> drawItemsOf(const Node* node) const;
    // Visible up the tree to the running scene, opacity not 0, and, when it or a descendant
    // draws, some of that on screen outside the scissors.
    bool isDrawn(const Node* node) const;
    // The scissors of the first on-screen item the node or a descendant draws.
    Clip clipOf(const Node* node) const;
    // The text, as set, of a label (TTF or bitmap); for another node, of the first label under
    // it in drawing order; empty when there is none.
    std::string textOf(const Node* node) const;
    // Puts a file in the memory overlay.
    void addFile(const std::string& name, const std::string& bytes);

    // A new engine on the same writable directory, as after the process was killed: every
    // singleton is purged (so unflushed defaults are lost) and the engine boots again. Files
    // given to addFile stay, and the wall clock goes on from where it was.
    void relaunch();

    const RigOptions& options() const { return m_options; }
    // The application of the current boot, or null.
    Application* application() const { return m_application.get(); }

    // Touches in design points, turned into frame pixels and back through the view, so the
    // letterbox counts; each reaches the dispatcher at once, between frames.
    void touchDown(int id, const Point& p);
    void touchMove(int id, const Point& p);
    void touchUp(int id, const Point& p);
    // Cancels at the touch's last place.
    void touchCancel(int id);
    // Down, a frame, up, a frame.
    void tap(const Point& p);
    // Down, the seconds' whole frames, up, a frame.
    void hold(const Point& p, double seconds);
    // Down at `from`; then a frame and a move, `frames` times, along the line to `to`; then up
    // at `to` and a frame.
    void drag(const Point& from, const Point& to, int frames);
    // Taps the centre of the node's world box through the dispatcher.
    void tapCenterOf(const Node* node);
    // How the touch dispatcher holds a targeted delegate: priority and swallowing.
    static TouchDispatcher::TargetedEntry touchEntryOf(const TouchDelegate* delegate);
    // The world box's centre, in design points.
    static Point centerOf(const Node* node);
    // Scroll views: from the middle of the view, moves once a frame along `delta`, holds still
    // two frames (so nothing flings), then lifts and steps a frame.
    void dragScrollView(const ScrollView* view, const Point& delta, int frames = 10);
    // The same moves, lifted at once after the last: the content goes on coasting.
    void flickScrollView(const ScrollView* view, const Point& delta, int frames = 3);
    // Taps the middle of the part of a shown cell inside the view; false when the cell is not
    // shown or lies outside the view.
    bool tapCell(const TableView* table, unsigned index);

    // Keys, whatever the touch switch.
    void back();
    void menu();
    // Keyboard input into the edit box that has the keyboard; false when none has it.
    bool typeText(const std::string& text);
    bool pressReturn();
    // The application's background and foreground calls.
    void goBackground();
    void goForeground();

private:
    void boot();

    void sendTouch(int phase, int id, const Point& p);
    // Touch 0 down at `from`, then a frame and a move, `frames` times, along `delta`.
    void pressAndMove(const Point& from, const Point& delta, int frames);

    RigOptions m_options;
    std::unique_ptr<Application> m_application;
    std::map<int, Point> m_touchPoints;
    std::string m_writablePath;
    std::map<std::string, std::string> m_files;
    int64_t m_bootWallEpoch = 0;
};

}  // namespace test
}  // namespace engine
