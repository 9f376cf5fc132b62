/*
 * Simulates particles on the CPU: each step ages and moves the live ones, removes the expired,
 * then emits new ones from bursts and a steady rate. Play resets the clock and the random seed,
 * while Stop ends emission and can leave live particles to run out. Emit can also be called
 * directly, playing or not. Bursts are walked by an index, so they must be sorted by time before
 * playback, which Awake does.
 */
#include "engine/anim/ParticleEmitter.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

// The short form needs a whole count. In the object form a missing count means 10, while one that
// is present but not an integer is an error; time has already been written by then.
bool ReadField(ParticleBurst& out, const json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && JsonToInt(j[1])) {
        out.time = j[0].get<float>();
        out.count = *JsonToInt(j[1]);
        return true;
    }
    if (j.is_object()) {
        out.time = j.value("time", 0.0f);
        const auto count = j.find("count");
        const std::optional<int> n = count == j.end() ? std::optional<int>(10) : JsonToInt(*count);
        if (n) {
            out.count = *n;
            return true;
        }
    }
    ctx.Error("a burst is [time, count] or {\"time\", \"count\"}");
    return false;
}

float ParticleEmitter::Range(Vector2 r) {
    // An empty or reversed range is a fixed value, x, and draws nothing from the generator; the
    // distribution requires its bounds in order.
    if (r.y <= r.x) return r.x;
    return std::uniform_real_distribution<float>(r.x, r.y)(rng_);
}

void ParticleEmitter::Play() {
    // Seeding again makes each playback repeat the same random sequence. Particles still alive
    // from before are kept.
    rng_.seed(static_cast<uint32_t>(seed));
    playing_ = true;
    time_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
    // Simulate keeps ageing and moving particles after this, so without clear they live out their
    // time.
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    // World-space particles start from the object's position; otherwise positions are relative to
    // zero.
    Vector3 origin = worldSpace ? transform()->position() : Vector3{};
    constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
    // Particles over the limit are dropped, not saved for a later step.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The cone is centred on direction: direction 90 with a cone of 30 gives angles from 75 to
        // 105 degrees.
        float a = (direction + Range({-coneAngle * 0.5f, coneAngle * 0.5f})) * kDeg;
        float s = Range(speed);
        p.velocity = {std::cos(a) * s, std::sin(a) * s, 0};
        // The square root spreads particles evenly over the disc; a plain random radius would
        // crowd the centre. A draw of 0.25 gives half the radius, which encloses a quarter of the
        // area.
        float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Range({0, 1})) : 0;
        float ra = Range({0, 2 * std::numbers::pi_v<float>});
        p.position = origin + Vector3{std::cos(ra) * r, std::sin(ra) * r, 0};
        p.lifetime = Range(lifetime);
        p.startSize = Range(size);
        p.angularVelocity = Range(angularSpeed);
        p.startColor = startColor;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt < 0) return;
    // Age and move what exists, then emit for this step.
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already affects this step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Runs before emission, which frees room under maxParticles and lets new particles start at
    // age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    float before = time_;
    time_ += dt;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
        if (bursts[nextBurst_].time >= before || before == 0) Emit(bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (rateOverTime > 0) {
        // The fraction is carried over: rate 10 with steps of 0.25 gives 2.5, so 2 are emitted,
        // and the next step reaches 3.0 and emits 3. Without it, low rates at short steps would
        // emit nothing.
        rateCarry_ += rateOverTime * dt;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    if (time_ >= duration) {
        if (loop) {
            // Keeps the overshoot so loops do not drift: duration 5 and time 5.1 continue at 0.1.
            // A zero duration uses 1, as fmod by zero gives NaN.
            time_ = std::fmod(time_, duration > 0 ? duration : 1.0f);
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_) ++nextBurst_;
        } else {
            playing_ = false;
        }
    }
}

void ParticleEmitter::Awake() {
    // Must come before Play: Simulate stops at the first burst that is not yet due, so an early
    // one behind a late one would be held up.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    if (playOnAwake) Play();
}

void ParticleEmitter::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// Templates refer to fields by these names. Stop is wrapped so it can be called without an
// argument, leaving clear at its default.
void RegisterParticleComponents() {
    ComponentRegistry::Instance()
        .Register<ParticleEmitter>("ParticleEmitter")
        .Field("duration", &ParticleEmitter::duration)
        .Field("loop", &ParticleEmitter::loop)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Field("worldSpace", &ParticleEmitter::worldSpace)
        .Field("unscaledTime", &ParticleEmitter::unscaledTime)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("rateOverTime", &ParticleEmitter::rateOverTime)
        .Field("bursts", &ParticleEmitter::bursts)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("speed", &ParticleEmitter::speed)
        .Field("size", &ParticleEmitter::size)
        .Field("angularSpeed", &ParticleEmitter::angularSpeed)
        .Field("coneAngle", &ParticleEmitter::coneAngle)
        .Field("direction", &ParticleEmitter::direction)
        .Field("shapeRadius", &ParticleEmitter::shapeRadius)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("endSizeScale", &ParticleEmitter::endSizeScale)
        .Field("seed", &ParticleEmitter::seed)
        .Field("sprite", &ParticleEmitter::sprite)
        .Method("Play", &ParticleEmitter::Play)
        .MethodFn("Stop", std::function<void(ParticleEmitter&)>([](ParticleEmitter& e) { e.Stop(); }))
        .MethodFn<int>("Emit", [](ParticleEmitter& e, int n) { e.Emit(n); })
        .Base<Behaviour>();
}

}  // namespace engine
