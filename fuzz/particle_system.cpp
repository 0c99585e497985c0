// Fuzzes particle files: a property list read as a particle system, which then runs and draws
// for a few frames.
// Seeds: tests/data/engine/particles
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Rig& rig = fuzzRig();
    rig.addFile("fuzz.plist", std::string(reinterpret_cast<const char*>(data), size));
    if (ParticleSystem* particles = ParticleSystem::create("fuzz.plist")) {
        RefPtr<ParticleSystem> hold(particles);
        Director::getInstance()->getRunningScene()->addChild(particles);
        for (int i = 0; i < 4; ++i) {
            rig.stepFrames(1);
            rig.drawItems();
        }
        particles->removeFromParent();
    }
    rig.stepFrames(1);
    return 0;
}
