// The test rig.
#include "engine/test/Rig.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/jni/JniBridge.h"
#include "engine/network/CurlTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeyDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/test/ScriptedTransport.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

namespace engine {
namespace test {

// Boots the engine for tests, then drives it frame by frame with touches, keys and text.
// Construction and relaunch() share boot(), so both start from purged singletons, while the
// writable folder and the registered memory files carry over. Gestures are built from touchDown,
// touchMove and touchUp with frames stepped in between, and m_touchPoints remembers where each
// finger last was. The waiting methods step frames until a predicate holds, and those with a
// wallLimit also watch real time.
Rig::Rig(const RigOptions& options) : m_options(options) {
    setenv("TZ", "UTC", 1);
    tzset();
    char tmpl[] = "/tmp/rig-XXXXXX";
    // mkdtemp fills in the X's in place. On failure it returns null and the path stays empty,
    // which the destructor checks before deleting.
    if (char* dir = mkdtemp(tmpl)) m_writablePath = std::string(dir) + "/";
    m_bootWallEpoch = m_options.wallEpoch;
    boot();
}

Rig::~Rig() {
    JniBridge::setVmHidden(false);
    // Drained twice: here while the singletons still exist, and again below for whatever the
    // teardown adds to the pool.
    AutoreleasePool::current()->drain();
    // Goes before the singletons, so its destructor can still reach them.
    m_application.reset();
    purgeAllSingletons();
    HttpClient::setTransportFactory(nullptr);
    AutoreleasePool::current()->drain();
    clearLog();
    clearMessageBoxes();
    // With an error_code a failed delete is reported instead of thrown, and a throw out of a
    // destructor would end the program.
    std::error_code ec;
    if (!m_writablePath.empty()) std::filesystem::remove_all(m_writablePath, ec);
}

// The order matters: the old application goes before the singletons, and clock, files, transport
// and view are set after the purge but before makeApplication runs, so launch code finds them in
// place.
void Rig::boot() {
    m_application.reset();
    m_touchPoints.clear();
    purgeAllSingletons();
    clearLog();
    clearMessageBoxes();
    Clock::getInstance()->setWallBase(m_bootWallEpoch);
    FileUtils::getInstance()->setWritablePath(m_writablePath);
    // m_files belongs to the rig and outlasts the purge, so files given to addFile are registered
    // again on a relaunch.
    for (auto& file : m_files) FileUtils::getInstance()->addMemoryFile(file.first, file.second);
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    HttpClient::setTransportFactory([] { return std::make_unique<ScriptedTransport>(); });
    View* view = View::create(static_cast<float>(m_options.frameWidth),
                              static_cast<float>(m_options.frameHeight));
    if (view)
        view->setDesignResolutionSize(m_options.designWidth, m_options.designHeight,
                                      ResolutionPolicy::ShowAll);
    director->setView(view);
    // The launch moment.
    if (m_options.makeApplication) {
        m_application = m_options.makeApplication();
        if (m_application) m_application->didFinishLaunching();
    }
}

Scene* Rig::runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    stepFrames(1);
    return scene;
}

void Rig::stepFrames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->stepFrame();
}

void Rig::advance(double seconds) {
    int64_t nanos = Clock::nanosFromSeconds(seconds);
    int64_t frame = Director::getInstance()->frameNanos();
    // Rounds up to whole frames, so no less than the asked time passes: with a frame of 10 and 25
    // asked, (25 + 9) / 10 gives 3.
    stepFrames(static_cast<int>((nanos + frame - 1) / frame));
}

// Asks the predicate before each step and once more after the last, so a condition met by the
// final frame still counts.
bool Rig::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        stepFrames(1);
    }
    return pred();
}

// Steps a frame only when a main-thread task is queued, so engine time stands still while another
// thread is awaited, and waiting uses up none of maxFrames. wallLimit is in real seconds; a
// negative one reads as zero.
bool Rig::stepUntil(const std::function<bool()>& pred, int maxFrames, double wallLimit) {
    using Wall = std::chrono::steady_clock;
    Wall::time_point deadline =
        Wall::now() + std::chrono::duration_cast<Wall::duration>(
                          std::chrono::duration<double>(wallLimit > 0 ? wallLimit : 0));
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        while (Director::getInstance()->pendingMainThreadTasks() == 0) {
            // The deadline is looked at only while the queue is empty; queued tasks still get
            // their frames after it.
            if (Wall::now() >= deadline) return pred();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // What another thread makes true (a peer's record, say) ends the wait as it comes.
            if (pred()) return true;
        }
        stepFrames(1);
    }
    return pred();
}

// Unlike the stepUntil with a wallLimit, this goes on stepping when nothing is in flight, so
// frame-driven work advances. It holds still only while an answer is out and no task is queued.
bool Rig::runUntil(const std::function<bool()>& pred, int maxFrames, double wallLimit,
                   const std::function<bool()>& inFlight) {
    using Wall = std::chrono::steady_clock;
    const Wall::time_point deadline =
        Wall::now() + std::chrono::duration_cast<Wall::duration>(
                          std::chrono::duration<double>(wallLimit > 0 ? wallLimit : 0));
    // Without an inFlight function, an answer is out as long as HttpClient counts requests as
    // pending.
    auto answerOut = [&] {
        return inFlight ? inFlight() : HttpClient::getInstance()->pendingCount() > 0;
    };
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        while (answerOut() && Director::getInstance()->pendingMainThreadTasks() == 0) {
            if (Wall::now() >= deadline) return pred();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (pred()) return true;
        }
        // Checked before stepping too, so a run that never has to wait also ends at the deadline.
        if (Wall::now() >= deadline) return pred();
        stepFrames(1);
    }
    return pred();
}

uint64_t Rig::frame() const { return Director::getInstance()->getFrameCount(); }

std::vector<std::string> Rig::logLines() const { return engine::logLines(); }
bool Rig::logContains(const std::string& text) const { return engine::logContains(text); }
std::vector<MessageBoxRecord> Rig::messageBoxes() const { return engine::messageBoxes(); }
long Rig::liveObjects() const { return Object::liveCount(); }
bool Rig::countsLiveObjects() { return Object::liveCount() >= 0; }

// Null when the client's transport is of another type, so check the result after
// useCurlTransport().
ScriptedTransport* Rig::http() const {
    return dynamic_cast<ScriptedTransport*>(HttpClient::getInstance()->getTransport());
}

void Rig::useCurlTransport() {
    HttpClient::getInstance()->setTransport(std::make_unique<CurlTransport>());
}

Rig::JvmHidden::JvmHidden() { JniBridge::setVmHidden(true); }
Rig::JvmHidden::~JvmHidden() { JniBridge::setVmHidden(false); }

bool Rig::java(const std::vector<std::string>& jars) {
    std::vector<std::string> options{"-Xcheck:jni"};
    std::string classPath;
    // The colon goes in only after a first entry: a.jar and b.jar give a.jar:b.jar.
    for (const std::string& jar : jars) classPath += (classPath.empty() ? "" : ":") + jar;
    if (!classPath.empty()) options.push_back("-Djava.class.path=" + classPath);
    return JniBridge::bootDesktopVm(options) && JniBridge::hasVm();
}

HeadlessAudioBackend* Rig::audio() const {
    return dynamic_cast<HeadlessAudioBackend*>(AudioEngine::getInstance()->getBackend());
}

void Rig::addFile(const std::string& name, const std::string& bytes) {
    m_files[name] = bytes;
    FileUtils::getInstance()->addMemoryFile(name, bytes);
}

void Rig::relaunch() {
    // Read before boot() purges the clock, so wall time carries on from here and not from the
    // epoch in the options.
    m_bootWallEpoch = Clock::getInstance()->wallSeconds();
    AutoreleasePool::current()->drain();
    boot();
}

void Rig::sendTouch(int phase, int id, const Point& p) {
    View* view = Director::getInstance()->getView();
    if (!view) return;
    // Callers speak in points, while the view's touch handlers are given frame pixels.
    Point pixel = view->framePixelFromPoint(p);
    float x = pixel.x, y = pixel.y;
    switch (phase) {
    case 0: view->handleTouchesBegin(1, &id, &x, &y); break;
    case 1: view->handleTouchesMove(1, &id, &x, &y); break;
    case 2: view->handleTouchesEnd(1, &id, &x, &y); break;
    default: view->handleTouchesCancel(1, &id, &x, &y); break;
    }
}

void Rig::touchDown(int id, const Point& p) {
    m_touchPoints[id] = p;
    sendTouch(0, id, p);
}

void Rig::touchMove(int id, const Point& p) {
    m_touchPoints[id] = p;
    sendTouch(1, id, p);
}

void Rig::touchUp(int id, const Point& p) {
    m_touchPoints.erase(id);
    sendTouch(2, id, p);
}

// The cancel is sent at the finger's last known point, or at the default Point when this id isn't
// down.
void Rig::touchCancel(int id) {
    auto it = m_touchPoints.find(id);
    Point p = it == m_touchPoints.end() ? Point() : it->second;
    if (it != m_touchPoints.end()) m_touchPoints.erase(it);
    sendTouch(3, id, p);
}

// Press and release fall in separate frames, so the touched node gets a frame in the pressed
// state.
void Rig::tap(const Point& p) {
    touchDown(0, p);
    stepFrames(1);
    touchUp(0, p);
    stepFrames(1);
}

void Rig::hold(const Point& p, double seconds) {
    touchDown(0, p);
    advance(seconds);
    touchUp(0, p);
    stepFrames(1);
}

// Leaves finger 0 down; the caller has to lift it.
void Rig::pressAndMove(const Point& from, const Point& delta, int frames) {
    touchDown(0, from);
    for (int i = 1; i <= frames; ++i) {
        stepFrames(1);
        // Measured from the start and not from the last point, so rounding doesn't pile up: a
        // delta of 100 over 4 frames moves to 25, 50, 75 and 100.
        touchMove(0, from + delta * (static_cast<float>(i) / static_cast<float>(frames)));
    }
}

void Rig::drag(const Point& from, const Point& to, int frames) {
    pressAndMove(from, to - from, frames);
    touchUp(0, to);
    stepFrames(1);
}

// Takes the local box through the world transform before finding its middle, so the ancestors'
// positions and scales count. Null gives the default Point.
Point Rig::centerOf(const Node* node) {
    if (!node) return Point();
    return node->nodeToWorldTransform().apply(Rect(Point(), node->getContentSize())).center();
}

void Rig::tapCenterOf(const Node* node) { tap(centerOf(node)); }

TouchDispatcher::TargetedEntry Rig::touchEntryOf(const TouchDelegate* delegate) {
    return Director::getInstance()->getTouchDispatcher()->targetedEntryOf(delegate);
}

void Rig::dragScrollView(const ScrollView* view, const Point& delta, int frames) {
    if (!view || frames < 1) return;
    pressAndMove(view->getViewRect().center(), delta, frames);
    // Two still frames let the finger rest before it lifts, which is what sets a drag apart from
    // flickScrollView().
    stepFrames(2);
    Point last = m_touchPoints[0];
    touchUp(0, last);
    stepFrames(1);
}

void Rig::flickScrollView(const ScrollView* view, const Point& delta, int frames) {
    if (!view || frames < 1) return;
    pressAndMove(view->getViewRect().center(), delta, frames);
    // No still frame comes between the last move and the lift, so the finger leaves while moving.
    Point last = m_touchPoints[0];
    touchUp(0, last);
    stepFrames(1);
}

bool Rig::tapCell(const TableView* table, unsigned index) {
    TableViewCell* cell = table ? table->cellAtIndex(index) : nullptr;
    TableViewDataSource* source = table ? table->getDataSource() : nullptr;
    if (!cell || !source) return false;
    Size size = source->cellSizeForTable(const_cast<TableView*>(table));
    // Clipped to the table's view so the tap lands on the part in sight: a cell 100 high with 60
    // hidden is tapped in the middle of the other 40.
    Rect box =
        cell->nodeToWorldTransform().apply(Rect(Point(), size)).intersection(table->getViewRect());
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    tap(box.center());
    return true;
}

void Rig::back() { Director::getInstance()->getKeyDispatcher()->dispatchKey(KeyCode::Back); }

void Rig::menu() { Director::getInstance()->getKeyDispatcher()->dispatchKey(KeyCode::Menu); }

// True says that a box had the keyboard and was handed the text, not that it accepted it.
bool Rig::typeText(const std::string& text) {
    EditBox* box = EditBox::getKeyboardBox();
    if (box) box->insertText(text);
    return box != nullptr;
}

bool Rig::pressReturn() {
    EditBox* box = EditBox::getKeyboardBox();
    if (box) box->pressReturn();
    return box != nullptr;
}

void Rig::goBackground() {
    if (m_application) m_application->didEnterBackground();
}

void Rig::goForeground() {
    if (m_application) m_application->willEnterForeground();
}

}  // namespace test
}  // namespace engine
