// Particle systems: the particle-file reader and the fixed-step simulation.
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {

// Reads a particle description from a property list and simulates it. Initialisation turns the
// dictionary into checked settings and a retained texture, then schedules updates. Each update
// ages and moves the particles, emits new ones from saved-up time, stops once the duration is over
// and may end by taking the node off its parent. Lifetimes and emission are counted in whole
// nanoseconds; positions are in the node's space until draw converts them.
constexpr double kDegrees = 3.14159265358979323846 / 180;
// Blend factors are GL enums; a larger number is no factor, and would not fit.
constexpr double kMaxBlendFactor = 0xFFFF;

// A value that does not read as a number gives the fallback, so one bad field does not fail the
// whole file.
float number(Dictionary* d, const char* key, float fallback = 0) {
    double v = 0;
    return PropertyList::numberOf(d->objectForKey(key), v) ? static_cast<float>(v) : fallback;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = new ParticleSystem();
    return finishCreate(p, p->initWithFile(plistFile));
}

ParticleSystem::~ParticleSystem() {
    if (m_texture) m_texture->release();
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    Dictionary* values = PropertyList::readDictionaryFile(plistFile);  // logs its failures
    if (!values) {
        log("ParticleSystem: cannot read \"%s\"", plistFile.c_str());
        return false;
    }
    return initWithDictionary(values, plistFile);
}

bool ParticleSystem::initWithDictionary(Dictionary* values, const std::string& plistFile) {
    if (!Node::init()) return false;
    m_duration = number(values, "duration", -1);
    // Every negative duration becomes -1, which update treats as endless.
    if (m_duration < 0) m_duration = -1;
    float max = number(values, "maxParticles");
    // The cap is applied while the value is still a float, since casting one too large for
    // unsigned is undefined.
    if (max > static_cast<float>(kMaxParticlesCap)) {
        log("ParticleSystem: \"%s\" asks for %g particles; %u kept", plistFile.c_str(), max,
            kMaxParticlesCap);
        max = static_cast<float>(kMaxParticlesCap);
    }
    // NaN fails this comparison too and gives 0 particles.
    m_maxParticles = max > 0 ? static_cast<unsigned>(max) : 0;
    m_life = std::max(0.0f, number(values, "life"));
    m_lifeVar = number(values, "lifeVar");
    m_emissionRate = number(values, "emissionRate", -1);
    // Without a usable rate, one is chosen that keeps the system full: 100 particles living 2
    // seconds need 50 a second. A life of 0 gives rate 0, so nothing is emitted.
    if (m_emissionRate < 0)
        m_emissionRate = m_life > 0 ? static_cast<float>(m_maxParticles) / m_life : 0;
    m_angle = number(values, "angle");
    m_angleVar = number(values, "angleVar");
    m_speed = number(values, "speed");
    m_speedVar = number(values, "speedVar");
    m_gravity = Point(number(values, "gravityX"), number(values, "gravityY"));
    m_startSize = std::max(0.0f, number(values, "startSize"));
    m_endSize = std::max(0.0f, number(values, "endSize"));
    m_posVar = Point(number(values, "posVarX"), number(values, "posVarY"));
    auto readColor = [&](const char* key, ColorF& out) {
        auto* list = values->objectForKeyAs<Array>(key);
        // A list of any other length leaves the colour as it was, and in a list of four a part
        // that is not a number keeps its earlier value.
        if (!list || list->count() != 4) return;
        float* parts[] = {&out.r, &out.g, &out.b, &out.a};
        for (unsigned i = 0; i < 4; ++i) {
            double v = 0;
            if (PropertyList::numberOf(list->objectAtIndex(i), v))
                *parts[i] = static_cast<float>(std::min(1.0, std::max(0.0, v)));
        }
    };
    readColor("startColor", m_startColor);
    readColor("endColor", m_endColor);
    if (auto* blend = values->objectForKeyAs<Array>("blend")) {
        double src = 0, dst = 0;
        // Both factors must pass before either is used, so the blend is replaced as a pair or not
        // at all.
        if (blend->count() == 2 && PropertyList::numberOf(blend->objectAtIndex(0), src) &&
            PropertyList::numberOf(blend->objectAtIndex(1), dst) && src >= 0 && dst >= 0 &&
            src <= kMaxBlendFactor && dst <= kMaxBlendFactor)
            m_blend = BlendFunc(static_cast<unsigned>(src), static_cast<unsigned>(dst));
    }
    if (auto* name = values->objectForKeyAs<String>("texture")) {
        if (!name->getString().empty()) {
            m_textureKey = FileUtils::pathBeside(plistFile, name->getString());
            Texture* texture = TextureCache::getInstance()->addImage(m_textureKey);  // logs a miss
            // A missing texture is not fatal: the key stays for drawing and the simulation runs
            // without the pointer.
            if (texture) {
                texture->retain();
                m_texture = texture;
            }
        }
    }
    scheduleUpdate();
    return true;
}

// Maps a draw of 0 to -1 and one of 4294967295 to 1, so a variance is the swing to either side:
// angle 90 with angleVar 10 ranges from 80 to 100.
float ParticleSystem::spread() {
    return static_cast<float>(static_cast<double>(m_random()) / 4294967295.0 * 2 - 1);
}

// Starts over with no particles; stopSystem, by contrast, only ends emission and lets the living
// ones play out.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsedNanos = 0;
    m_emitNanos = 0;
    m_particles.clear();
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitNanos = 0;
}

void ParticleSystem::emitOne() {
    Particle p;
    p.position = Point(m_posVar.x * spread(), m_posVar.y * spread());
    // Angles are in degrees, with 0 along positive x and 90 along positive y.
    double angle = (m_angle + m_angleVar * spread()) * kDegrees;
    float speed = m_speed + m_speedVar * spread();
    p.velocity = Point(static_cast<float>(std::cos(angle)) * speed,
                       static_cast<float>(std::sin(angle)) * speed);
    p.lifeNanos = Clock::nanosFromSeconds(m_life + m_lifeVar * spread());
    p.leftNanos = p.lifeNanos;
    p.size = m_startSize;
    p.color = m_startColor;
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    const int64_t frame = Director::getInstance()->nanosForDelta(dt);
    const float seconds = static_cast<float>(static_cast<double>(frame) / 1e9);
    // Age and move first, so that a particle of life L lives L from the frame it is born. The
    // living close up in place: a frame allocates nothing.
    std::size_t alive = 0;
    for (Particle& p : m_particles) {
        p.leftNanos -= frame;
        // A particle within the tolerance of its end counts as dead, so rounding cannot earn it
        // another frame. Skipping it leaves its slot for the next survivor.
        if (p.leftNanos <= kActionToleranceNanos) continue;
        // Velocity changes before position, so this frame's gravity already affects this frame's
        // move: from rest, gravity -10 over 0.1 s gives velocity -1 and a move of -0.1.
        p.velocity += m_gravity * seconds;
        p.position += p.velocity * seconds;
        // The share of life used up: with 0.5 s left of 2 s it is 0.75, so a size going from 10 to
        // 2 is now 4.
        float t = p.lifeNanos > 0 ? 1 - static_cast<float>(static_cast<double>(p.leftNanos) /
                                                           static_cast<double>(p.lifeNanos))
                                  : 1;
        p.size = m_startSize + (m_endSize - m_startSize) * t;
        p.color = {m_startColor.r + (m_endColor.r - m_startColor.r) * t,
                   m_startColor.g + (m_endColor.g - m_startColor.g) * t,
                   m_startColor.b + (m_endColor.b - m_startColor.b) * t,
                   m_startColor.a + (m_endColor.a - m_startColor.a) * t};
        // The write index cannot pass the one being read, so no unread particle is overwritten,
        // and birth order is kept.
        m_particles[alive++] = p;
    }
    m_particles.resize(alive);

    if (m_active) {
        m_elapsedNanos += frame;
        if (m_emissionRate > 0) {
            // At least 1 ns, so each particle uses up some saved time even at rates beyond a
            // billion a second.
            const int64_t period =
                std::max<int64_t>(1, Clock::nanosFromSeconds(1.0 / m_emissionRate));
            // No time is saved while the system is full; otherwise the first free slots would be
            // filled in a burst.
            if (m_particles.size() < m_maxParticles) m_emitNanos += frame;
            // Leftover time carries over: at 40 a second the period is 25 ms, so with 10 ms frames
            // the third holds 30 ms, emits one and keeps 5. The tolerance may leave the balance
            // slightly below zero, which the next frame makes up.
            while (m_particles.size() < m_maxParticles &&
                   m_emitNanos + kActionToleranceNanos >= period) {
                emitOne();
                m_emitNanos -= period;
            }
        }
        // Checked after emission, so the frame that reaches the duration still emits its share.
        if (m_duration >= 0 &&
            m_elapsedNanos + kActionToleranceNanos >= Clock::nanosFromSeconds(m_duration))
            stopSystem();
    }
    finishIfDone();
}

void ParticleSystem::finishIfDone() {
    // Removal waits until emission has stopped and the last particle has died, and needs both the
    // flag and a parent.
    if (m_active || !m_particles.empty() || !m_autoRemoveOnFinish || !getParent()) return;
    // The scheduler holds this node for the call, so it may go from its parent here; the
    // cleanup ends its updates.
    removeFromParent(true);
}

std::vector<Point> ParticleSystem::particlePositions() const {
    std::vector<Point> out;
    for (const Particle& p : m_particles) out.push_back(p.position);
    return out;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (m_particles.empty()) return;
    DrawItem item;
    item.kind = DrawKind::Particles;
    item.node = this;
    item.textureKey = m_textureKey;
    item.blend = m_blend;
    item.count = static_cast<int>(m_particles.size());
    // The box is measured in node space, with each particle widened by half its size, while the
    // points go out in world space; setQuad gets the transform for the box.
    float x0 = m_particles[0].position.x, x1 = x0, y0 = m_particles[0].position.y, y1 = y0;
    for (const Particle& p : m_particles) {
        float r = p.size / 2;
        x0 = std::min(x0, p.position.x - r);
        x1 = std::max(x1, p.position.x + r);
        y0 = std::min(y0, p.position.y - r);
        y1 = std::max(y1, p.position.y + r);
        item.points.push_back(nodeToWorld.apply(p.position));
    }
    setQuad(item, Rect(x0, y0, x1 - x0, y1 - y0), nodeToWorld);
    // The item carries a single colour, that of the front particle, which is the oldest still
    // alive.
    const ColorF& c = m_particles.front().color;
    item.color = Color3(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                        static_cast<uint8_t>(c.b * 255));
    item.opacity = static_cast<uint8_t>(c.a * 255);
    renderer.addItem(std::move(item));
}

}  // namespace engine
