#pragma once

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A point emitter of textured particles, described by a property list whose root dictionary
// holds numbers (<real> or <integer>) under these keys:
//
//   duration                seconds of emission; -1 (the default) emits until stopSystem()
//   emissionRate            particles per second (default maxParticles / life)
//   maxParticles            most particles alive at once; 0 or missing: an empty system
//   life, lifeVariance      seconds a particle lives
//   angle, angleVariance    direction of emission in degrees, 0 = right, 90 = up
//   speed, speedVariance    points per second
//   gravityX, gravityY      acceleration in points per second squared
//   sourcePositionVarianceX, sourcePositionVarianceY   spread of the emission point, points
//   startSize, startSizeVariance        side of the particle's square, points
//   endSize, endSizeVariance            -1 (the default): stays at the start size
//   startColorRed, startColorGreen, startColorBlue, startColorAlpha   0..1
//   startColorVarianceRed, ...Green, ...Blue, ...Alpha
//   endColorRed, endColorGreen, endColorBlue, endColorAlpha
//   endColorVarianceRed, ...Green, ...Blue, ...Alpha
//   textureFileName         bare image file name, found through the search paths
//   blendSource, blendDestination       GL blend factors (0 ZERO, 1 ONE, 770 SRC_ALPHA,
//                           771 ONE_MINUS_SRC_ALPHA, 772 DST_ALPHA, 774 DST_COLOR); default
//                           1 / 771
//
// Every value with a variance is chosen uniformly in [value - variance, value + variance].
// Missing keys count as 0 unless a default is given above. Textures and particle colours are
// premultiplied, so a SRC_ALPHA source factor is drawn as ONE (the same look as straight alpha
// with SRC_ALPHA).
//
// A missing or malformed file gives an empty system (no particles, nothing drawn) and a log
// line naming it, as does a missing texture (particles are simulated but not drawn). A number
// that is not finite is replaced by its default, and one out of range is clamped (colours to
// 0..1, the emission rate to 0..1e6 per second, durations and lives to at most 1e6 s, every
// other number to +-1e6), each with a log line naming the key. Particles that can have no life
// (life + |lifeVariance| <= 0) are a logged fault: the system emits nothing.
//
// One update emits at most as many particles as there are free slots, whatever the rate.
//
// The emitter is the node's origin. Particles move while the system is running (in a scene);
// each system draws from its own random source, seeded from Random::shared() when it is made,
// so a run with a seeded shared source repeats exactly.
class ParticleSystem : public Node {
public:
    enum class PositionType {
        Free,      // particles stay in the world where they were emitted (default)
        Relative,  // particles move with the emitter
    };

    static constexpr int MAX_PARTICLES_LIMIT = 10000;

    // Never nullptr: an empty system when the file cannot be used.
    static ParticleSystem* create(const std::string& plistName);
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary,
                                                const std::string& name);
    ~ParticleSystem() override;

    bool initWithFile(const std::string& plistName);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& name);

    // Removes itself from its parent (with clean-up) once it has stopped emitting and its last
    // particle has died.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    // Stops emitting; living particles run out their lives.
    void stopSystem();
    // Kills every particle and starts emitting again from the beginning of the duration.
    void resetSystem();
    // Emitting (false once the duration has elapsed or after stopSystem()).
    bool isActive() const { return m_active; }
    size_t getParticleCount() const { return m_particles.size(); }
    int getTotalParticles() const { return m_totalParticles; }
    bool isFull() const { return static_cast<int>(m_particles.size()) >= m_totalParticles; }

    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }

    void onEnter() override;
    void update(float dt) override;
    void draw(const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;

private:
    struct Color {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };
    struct Particle {
        Vec2 position;  // world (free) or node space (relative)
        Vec2 velocity;
        Vec2 acceleration;
        Color color;
        Color deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float timeToLive = 0.0f;
    };

    void makeEmpty();
    void addParticle();
    float vary(float value, float variance);

    std::string m_name;
    std::vector<Particle> m_particles;
    Random m_random;

    int m_totalParticles = 0;
    float m_duration = -1.0f;
    float m_emissionRate = 0.0f;
    float m_life = 0.0f, m_lifeVariance = 0.0f;
    float m_angle = 0.0f, m_angleVariance = 0.0f;
    float m_speed = 0.0f, m_speedVariance = 0.0f;
    Vec2 m_gravity;
    Vec2 m_sourcePositionVariance;
    float m_startSize = 0.0f, m_startSizeVariance = 0.0f;
    float m_endSize = -1.0f, m_endSizeVariance = 0.0f;
    Color m_startColor, m_startColorVariance;
    Color m_endColor, m_endColorVariance;

    RefPtr<Texture2D> m_texture;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    PositionType m_positionType = PositionType::Free;

    bool m_active = false;
    bool m_autoRemoveOnFinish = false;
    float m_elapsed = 0.0f;
    float m_emitCounter = 0.0f;
};

}  // namespace engine
