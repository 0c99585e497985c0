// A particle emitter read from a particle file, simulated one fixed step a frame.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

class Dictionary;
class Texture;

// The file is a property-list dictionary: "duration" (seconds, -1 for ever), "maxParticles",
// "emissionRate" (a second; maxParticles / life when absent), "life", "lifeVar", "angle",
// "angleVar" (degrees, anticlockwise from +x), "speed", "speedVar", "gravityX", "gravityY",
// "startSize", "endSize", "startColor", "endColor" (arrays of four 0..1 reals, r g b a),
// "posVarX", "posVarY", "texture" (next to the file) and "blend" (two factor values). Missing
// numbers read 0; a value "Var" spreads evenly either way.
//
// Particles live in the emitter's own space, so they move with it. Each frame, in the
// scheduler's update: the live particles age and move, those whose life is over go; then, while
// active, new ones are emitted at the rate and, once the duration is reached, emission stops.
// Draws come from the emitter's own generator, seeded with the same value for every system
// (settable), never from the game's.
class ParticleSystem : public Node {
public:
    // More than this many particles in a file is read as this many.
    static constexpr unsigned kMaxParticlesCap = 10000;
    static constexpr uint32_t kDefaultSeed = 1;

    // Null, with a log line, when the file is missing or not a particle dictionary. A missing
    // texture is logged; the system still runs and draws under the texture's name.
    static ParticleSystem* create(const std::string& plistFile);
    ~ParticleSystem() override;
    virtual bool initWithFile(const std::string& plistFile);

    // Starts emitting afresh: the elapsed time, the emission count and every particle go.
    virtual void resetSystem();
    // Stops emitting; live particles finish their lives.
    virtual void stopSystem();
    bool isActive() const { return m_active; }
    // When on, the system removes itself from its parent, with cleanup, in the frame where its
    // emission is over and the last particle died.
    void setAutoRemoveOnFinish(bool on) { m_autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    // Restarts the generator; the next particles follow from the seed.
    void setRandomSeed(uint32_t seed) { m_random.seed(seed); }

    unsigned getParticleCount() const { return static_cast<unsigned>(m_particles.size()); }
    unsigned getTotalParticles() const { return m_maxParticles; }
    float getDuration() const { return m_duration; }
    float getEmissionRate() const { return m_emissionRate; }
    const std::string& getTextureKey() const { return m_textureKey; }
    Texture* getTexture() const { return m_texture; }
    virtual void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    // The live particles' centres in the emitter's space, oldest first.
    std::vector<Point> particlePositions() const;

    void update(float dt) override;
    // One Particles item with the count, the centres in world space as its points and its
    // quad round the particles; nothing when none lives.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;
    virtual bool initWithDictionary(Dictionary* values, const std::string& plistFile);

private:
    struct ColorF {
        float r = 1, g = 1, b = 1, a = 1;
    };
    struct Particle {
        Point position;
        Point velocity;
        int64_t lifeNanos = 0;
        int64_t leftNanos = 0;
        float size = 0;
        ColorF color;
    };

    // Evenly in [-1, 1].
    float spread();
    void emitOne();
    void finishIfDone();

    std::mt19937 m_random{kDefaultSeed};
    std::vector<Particle> m_particles;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    int64_t m_elapsedNanos = 0;
    int64_t m_emitNanos = 0;  // time not yet spent on emission

    float m_duration = -1;
    unsigned m_maxParticles = 0;
    float m_emissionRate = 0;
    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;
    float m_speed = 0, m_speedVar = 0;
    Point m_gravity;
    float m_startSize = 0, m_endSize = 0;
    ColorF m_startColor, m_endColor;
    Point m_posVar;
    std::string m_textureKey;
    Texture* m_texture = nullptr;  // retained
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
