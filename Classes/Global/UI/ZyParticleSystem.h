// A particle system read from a particle file.
#pragma once

#include <string>

#include "engine/effects/ParticleSystem.h"

class ZyParticleSystem : public engine::ParticleSystem {
public:
    // At scale 1; null when the file cannot be read.
    static ZyParticleSystem* create(const std::string& particleFile);

protected:
    ZyParticleSystem() = default;
};
