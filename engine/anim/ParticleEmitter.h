#pragma once
// A simple particle emitter: bursts and a continuous rate, particles with a life,
// a start speed in a cone, gravity, colour and size over their life. It only
// simulates; a renderer draws `particles()` (world or local space, see `worldSpace`).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;
    float angularVelocity = 0;
    Color startColor = Color::White();

    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

class ParticleEmitter : public Behaviour {
public:
    // Settings (template fields).
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool worldSpace = true;
    bool unscaledTime = false;
    int maxParticles = 200;
    float rateOverTime = 0;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    Vector2 lifetime{1, 1};    // min, max seconds
    Vector2 speed{1, 2};       // min, max units per second
    Vector2 size{0.2f, 0.2f};  // min, max
    Vector2 angularSpeed{0, 0};
    float coneAngle = 360;  // degrees around `direction`
    float direction = 90;   // degrees, 90 = up
    float shapeRadius = 0;  // particles start inside this circle
    Vector3 gravity{0, 0, 0};
    Color startColor = Color::White();
    Color endColor = Color::White();  // colour at the end of life (lerped)
    float endSizeScale = 1;           // size at the end of life, as a factor
    int seed = 1;
    std::string sprite;  // texture name for the renderer

    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Current colour and size of a particle.
    Color ColorOf(const Particle& p) const { return Color::Lerp(p.startColor, endColor, p.normalizedAge()); }
    float SizeOf(const Particle& p) const { return p.startSize * (1 + (endSizeScale - 1) * p.normalizedAge()); }

    void Simulate(float dt);

    void Awake() override;
    void Update() override;

private:
    float Range(Vector2 r);
    std::mt19937 rng_{1};
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
};

void RegisterParticleComponents();

}  // namespace engine
