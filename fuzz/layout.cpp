// Fuzzes layout files: a file read into a tree with the base loaders, shown in the running scene
// for a couple of frames and drawn, then dropped.
// Seeds: tests/data/engine/layouts
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Rig& rig = fuzzRig();
    rig.addFile("fuzz.ccbi", std::string(reinterpret_cast<const char*>(data), size));
    if (Node* root = LayoutReader::create()->read("fuzz.ccbi")) {
        Director::getInstance()->getRunningScene()->addChild(root);
        rig.stepFrames(2);
        rig.drawItems();
        root->removeFromParent();
    }
    rig.stepFrames(1);
    return 0;
}
