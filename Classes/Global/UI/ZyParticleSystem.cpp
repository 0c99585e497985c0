// A particle system read from a particle file.
#include "Global/UI/ZyParticleSystem.h"

ZyParticleSystem* ZyParticleSystem::create(const std::string& particleFile) {
    auto* system = new ZyParticleSystem();
    system = engine::finishCreate(system, system->initWithFile(particleFile));
    if (system) system->setScale(1);
    return system;
}
