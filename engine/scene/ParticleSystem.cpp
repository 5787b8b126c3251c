#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kTag = "ParticleSystem";

// Bounds on the file's numbers: far beyond any real effect, near enough that arithmetic on them
// stays finite in floats. The emission rate is bounded further by the free slots per update.
constexpr double kMaxMagnitude = 1e6;
constexpr double kMaxEmissionRate = 1e6;

// A number from the file, within [low, high]. A value that is not finite is refused (the
// fallback is used), one out of range is clamped; either is one log line naming the key.
float number(const ValueMap& dict, const char* key, const std::string& name, float fallback,
             double low = -kMaxMagnitude, double high = kMaxMagnitude) {
    auto it = dict.find(key);
    if (it == dict.end()) {
        return fallback;
    }
    const double value = it->second.asDouble();
    if (!std::isfinite(value)) {
        ENGINE_LOG_ERROR(kTag, "\"%s\": %s %s is not a finite number; using %g", name.c_str(), key,
                         it->second.asString().c_str(), fallback);
        return fallback;
    }
    if (value < low || value > high) {
        const double clamped = std::clamp(value, low, high);
        ENGINE_LOG_ERROR(kTag, "\"%s\": %s %g is out of range [%g, %g]; using %g", name.c_str(),
                         key, value, low, high, clamped);
        return static_cast<float>(clamped);
    }
    return static_cast<float>(value);
}

uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

float clampUnit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A blend factor as GL names it, given as a number; anything else (a word, or a negative or
// huge number, which would not even convert to GLenum) is logged and replaced by the fallback.
GLenum blendFactor(const ValueMap& dict, const char* key, GLenum fallback,
                   const std::string& name) {
    auto it = dict.find(key);
    if (it == dict.end()) {
        return fallback;
    }
    const Value::Type type = it->second.getType();
    const bool isNumber = type == Value::Type::Integer || type == Value::Type::Float;
    const long long value = isNumber ? it->second.asLongLong() : -1;
    switch (value) {
        case GL_ZERO:
        case GL_ONE:
        case GL_SRC_COLOR:
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA:
        case GL_ONE_MINUS_DST_ALPHA:
        case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR:
        case GL_SRC_ALPHA_SATURATE:
            return static_cast<GLenum>(value);
        default:
            ENGINE_LOG_ERROR(kTag, "\"%s\": %s %s is not a blend factor; using 0x%04X",
                             name.c_str(), key, it->second.asString().c_str(), fallback);
            return fallback;
    }
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistName) {
    return createdEvenIfEmpty(new ParticleSystem(), &ParticleSystem::initWithFile, plistName);
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary,
                                                     const std::string& name) {
    return createdEvenIfEmpty(new ParticleSystem(), &ParticleSystem::initWithDictionary, dictionary,
                              name);
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const std::string& plistName) {
    // FileUtils logs a missing or malformed file with its fault: one line is enough.
    bool loaded = false;
    const ValueMap dictionary = FileUtils::getInstance().getValueMapFromFile(plistName, loaded);
    if (!loaded) {
        m_name = plistName;
        makeEmpty();
        return false;
    }
    return initWithDictionary(dictionary, plistName);
}

void ParticleSystem::makeEmpty() {
    m_totalParticles = 0;
    m_particles.clear();
    m_active = false;
    m_texture = nullptr;
}

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& name) {
    m_name = name;
    // Its own source, so that other users of the shared one do not change this system's
    // particles and a seeded run repeats.
    m_random.setSeed(Random::shared().nextUInt32());

    const auto maxIt = dict.find("maxParticles");
    const float maxParticles = maxIt == dict.end() ? 0.0f : maxIt->second.asFloat();
    if (dict.empty() || !(maxParticles >= 1.0f)) {
        ENGINE_LOG_ERROR(kTag,
                         "\"%s\" describes no particles (missing, malformed or without "
                         "maxParticles); the system stays empty",
                         name.c_str());
        makeEmpty();
        return false;
    }
    if (maxParticles > static_cast<float>(MAX_PARTICLES_LIMIT)) {
        ENGINE_LOG_ERROR(kTag, "\"%s\": maxParticles %.0f cut to %d", name.c_str(), maxParticles,
                         MAX_PARTICLES_LIMIT);
    }
    m_totalParticles = static_cast<int>(std::min(maxParticles, float(MAX_PARTICLES_LIMIT)));
    m_particles.reserve(static_cast<size_t>(m_totalParticles));

    auto read = [&](const char* key, float fallback = 0.0f, double low = -kMaxMagnitude,
                    double high = kMaxMagnitude) {
        return number(dict, key, name, fallback, low, high);
    };
    m_duration = read("duration", -1.0f, -1.0, kMaxMagnitude);
    m_life = read("life", 0.0f, 0.0, kMaxMagnitude);
    m_lifeVariance = read("lifeVariance");
    m_emissionRate =
        read("emissionRate", m_life > 0.0f ? static_cast<float>(m_totalParticles) / m_life : 0.0f,
             0.0, kMaxEmissionRate);
    if (!(m_life + std::abs(m_lifeVariance) > 0.0f)) {
        // Every particle would die before it is born: a fault of the file, not a reason to try
        // forever.
        ENGINE_LOG_ERROR(kTag,
                         "\"%s\": particles have no life (life %g, lifeVariance %g); "
                         "nothing is emitted",
                         name.c_str(), m_life, m_lifeVariance);
        m_emissionRate = 0.0f;
    }
    m_angle = read("angle");
    m_angleVariance = read("angleVariance");
    m_speed = read("speed");
    m_speedVariance = read("speedVariance");
    m_gravity = Vec2(read("gravityX"), read("gravityY"));
    m_sourcePositionVariance =
        Vec2(read("sourcePositionVarianceX"), read("sourcePositionVarianceY"));
    m_startSize = read("startSize");
    m_startSizeVariance = read("startSizeVariance");
    m_endSize = read("endSize", -1.0f);
    m_endSizeVariance = read("endSizeVariance");
    auto color = [&](const char* prefix) {
        const std::string p(prefix);
        auto unit = [&](const char* part) { return read((p + part).c_str(), 0.0f, 0.0, 1.0); };
        return Color{unit("Red"), unit("Green"), unit("Blue"), unit("Alpha")};
    };
    m_startColor = color("startColor");
    m_startColorVariance = color("startColorVariance");
    m_endColor = color("endColor");
    m_endColorVariance = color("endColorVariance");

    GLenum src = blendFactor(dict, "blendSource", GL_ONE, name);
    const GLenum dst = blendFactor(dict, "blendDestination", GL_ONE_MINUS_SRC_ALPHA, name);
    if (src == GL_SRC_ALPHA) {
        src = GL_ONE;
    }
    m_blendFunc = BlendFunc{src, dst};

    m_texture = nullptr;
    const auto textureIt = dict.find("textureFileName");
    const std::string textureFile = textureIt == dict.end() ? "" : textureIt->second.asString();
    if (textureFile.empty()) {
        ENGINE_LOG_ERROR(kTag, "\"%s\" names no textureFileName; its particles are not drawn",
                         name.c_str());
    } else {
        // The cache logs a missing or undecodable image with its name.
        m_texture = TextureCache::getInstance().addImage(textureFile);
    }

    m_particles.clear();
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    m_texture = texture;
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.0f;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    m_particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled on every enter: removal with clean-up drops the timer, and a system may be
    // added again afterwards.
    scheduleUpdate();
}

float ParticleSystem::vary(float value, float variance) {
    return value + variance * m_random.nextSignedFloat();
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = vary(m_life, m_lifeVariance);
    if (!(p.timeToLive > 0.0f)) {
        return;
    }
    const Vec2 offset(m_sourcePositionVariance.x * m_random.nextSignedFloat(),
                      m_sourcePositionVariance.y * m_random.nextSignedFloat());
    const float radians = vary(m_angle, m_angleVariance) * std::numbers::pi_v<float> / 180.0f;
    const float speed = vary(m_speed, m_speedVariance);
    const Vec2 velocity(std::cos(radians) * speed, std::sin(radians) * speed);

    const float startSize = std::max(0.0f, vary(m_startSize, m_startSizeVariance));
    float endSize = startSize;
    if (m_endSize != -1.0f) {
        endSize = std::max(0.0f, vary(m_endSize, m_endSizeVariance));
    }

    if (m_positionType == PositionType::Free) {
        // Into the world as the emitter stands now; later moves of the emitter leave the
        // particle where it is.
        const AffineTransform toWorld = getNodeToWorldTransform();
        const AffineTransform linear{toWorld.a, toWorld.b, toWorld.c, toWorld.d, 0.0f, 0.0f};
        const float scale = std::sqrt(std::abs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
        p.position = toWorld.apply(offset);
        p.velocity = linear.apply(velocity);
        p.acceleration = linear.apply(m_gravity);
        p.size = startSize * scale;
        p.deltaSize = (endSize - startSize) * scale / p.timeToLive;
    } else {
        p.position = offset;
        p.velocity = velocity;
        p.acceleration = m_gravity;
        p.size = startSize;
        p.deltaSize = (endSize - startSize) / p.timeToLive;
    }

    auto pick = [&](const Color& value, const Color& variance) {
        return Color{clampUnit(vary(value.r, variance.r)), clampUnit(vary(value.g, variance.g)),
                     clampUnit(vary(value.b, variance.b)), clampUnit(vary(value.a, variance.a))};
    };
    p.color = pick(m_startColor, m_startColorVariance);
    const Color end = pick(m_endColor, m_endColorVariance);
    p.deltaColor = Color{(end.r - p.color.r) / p.timeToLive, (end.g - p.color.g) / p.timeToLive,
                         (end.b - p.color.b) / p.timeToLive, (end.a - p.color.a) / p.timeToLive};
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0.0f) {
        const float interval = 1.0f / m_emissionRate;
        if (!isFull()) {
            m_emitCounter += dt;
        }
        // At most one try per free slot: a try can be refused (a particle rolled no life), and
        // a huge rate's interval can be lost in the counter's rounding, so the counter alone
        // need not end the loop. A backlog left after every slot was tried is dropped.
        int tries = m_totalParticles - static_cast<int>(m_particles.size());
        while (tries > 0 && !isFull() && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
            --tries;
        }
        if (tries <= 0 && !isFull()) {
            m_emitCounter = 0.0f;
        }
        m_elapsed += dt;
        if (m_duration != -1.0f && m_duration < m_elapsed) {
            stopSystem();
        }
    } else if (m_active && m_duration != -1.0f) {
        m_elapsed += dt;
        if (m_duration < m_elapsed) {
            stopSystem();
        }
    }

    // Unordered removal: particles are independent, and drawing order among them is not kept.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity += p.acceleration * dt;
        p.position += p.velocity * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        ++i;
    }

    if (m_autoRemoveOnFinish && !m_active && m_particles.empty() && getParent()) {
        RefPtr<ParticleSystem> keep(this);
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(const AffineTransform& nodeToWorld) {
    if (!m_texture || m_particles.empty()) {
        return;
    }
    // Free particles are kept in world coordinates; this maps them into the space being drawn
    // (the same unless the node is drawn through some other chain, as into a render texture).
    const AffineTransform worldToDrawing = m_positionType == PositionType::Free
                                               ? nodeToWorld.concat(getWorldToNodeTransform())
                                               : nodeToWorld;
    QuadRenderer& renderer = QuadRenderer::getInstance();
    for (const Particle& p : m_particles) {
        const float a = clampUnit(p.color.a);
        const Color4B color{toByte(p.color.r * a), toByte(p.color.g * a), toByte(p.color.b * a),
                            toByte(a)};
        const float half = p.size * 0.5f;
        auto vertex = [&](float x, float y, float u, float v) {
            const Vec2 q = worldToDrawing.apply(Vec2(x, y));
            return V3F_C4B_T2F{q.x, q.y, 0.0f, color, u, v};
        };
        Quad quad;
        quad.tl = vertex(p.position.x - half, p.position.y + half, 0.0f, 0.0f);
        quad.bl = vertex(p.position.x - half, p.position.y - half, 0.0f, 1.0f);
        quad.tr = vertex(p.position.x + half, p.position.y + half, 1.0f, 0.0f);
        quad.br = vertex(p.position.x + half, p.position.y - half, 1.0f, 1.0f);
        renderer.drawQuad(quad, m_texture.get(), getGLProgram(), m_blendFunc);
    }
}

}  // namespace engine
