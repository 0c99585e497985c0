// Fuzzes story scripts as the story player reads them: an accepted script must hold pages within
// the bounds, and playing it (pages shown, taps, the skip) must end with the scene gone.
// Seeds: tests/data/Story
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "Story/ZyStoryScript.h"
#include "ZyShell.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/test/Fixtures.h"

namespace {

// Tables and pictures the seeds name, set up once.
void bootStory(engine::test::Rig& rig) {
    static bool booted = false;
    if (booted) return;
    booted = true;
    SceneManager::sharedInstance()->pushLayer(ZyLayer::create());
    rig.stepFrames(1);
    rig.addFile("advres.xml",
                "<AdvRes><Img Name=\"1\" ID=\"p.png\"/><Img Name=\"hero\" ID=\"h.png\"/>"
                "<Img Name=\"7\" ID=\"p.png\"/></AdvRes>");
    rig.addFile("adveffect.xml",
                "<Table><Effect Name=\"SlideIn\"><Move OriPos=\"Left\" DesPos=\"Center\" "
                "Time=\"100\"/></Effect><Effect Name=\"Appear\"><Alpha OriAlpha=\"0\" "
                "DesAlpha=\"255\" Time=\"100\"/></Effect></Table>");
    rig.addFile("p.png", engine::test::pngHeader(100, 100));
    rig.addFile("h.png", engine::test::pngHeader(200, 300));
    rig.addFile("talkwnd_1.png", engine::test::pngHeader(500, 200));
    rig.addFile("talkwnd_1046.png", engine::test::pngHeader(400, 160));
    ZyStoryManager::sharedInstance()->init();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::test::Rig& rig = fuzzRig();
    ZyShell::install();  // the game wired as at launch
    bootStory(rig);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ZyStoryScene scene;
    if (!ZyStoryScript::ParseScript(bytes, ZyStoryManager::sharedInstance()->GetEffectXml(),
                                    scene)) {
        if (!scene.pages.empty()) abort();
        return 0;
    }
    std::size_t steps = 0;
    for (const AdvAction& page : scene.pages) steps += page.steps.size();
    if (scene.pages.empty() || scene.pages.size() > ZyStoryScript::kMaxPages ||
        steps > ZyStoryScript::kMaxSteps)
        abort();

    ZyStoryLayer* layer = ZyStoryLayer::create();
    layer->setScene(scene);
    if (!layer->Start(true, nullptr, nullptr)) abort();
    for (int i = 0; i < 6 && !ZyStoryLayer::playingScenes().empty(); ++i) {
        rig.stepFrames(3);
        rig.tap(engine::Point(320, 200));
    }
    ZyStoryLayer::End();
    rig.stepFrames(1);
    if (!ZyStoryLayer::playingScenes().empty()) abort();
    return 0;
}
