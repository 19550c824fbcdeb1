#pragma once

#include "vorn/engine/core/math/curve.h"
#include "vorn/engine/graphics/renderers/renderer.h"

namespace Vorn::Engine {

/// Throws small sprites along its object's forward axis, which then fly on their own through the world. Its material
/// starts as a soft, unlit dot.
class ParticleSystem final : public Renderer {
public:
    static constexpr std::size_t MaxParticles = 2000;

    /// Each particle draws its own value from between the two.
    struct Range {
        float min;
        float max;
    };

    bool playOnCreate = false;
    bool emissionEnabled = true;  ///< When false it plays on, but makes no new particles.
    bool looping = true;
    float duration = 5;  ///< How long it emits unless it loops, in seconds.
    float rate = 50;     ///< Particles a second.
    float spread = 25;   ///< The widest angle from the forward axis; 180 is all around.
    Range lifetime{0.8F, 1.2F};
    Range speed{1, 2};
    Range size{0.03F, 0.06F};
    Vector3 acceleration;
    float drag = 0;  ///< The rate at which speed decays, a second.
    Color startColor;
    Color endColor = Colors::White.WithAlpha(0);
    Curve sizeOverLife{{0, 1}};  ///< Multiplies the size, from birth at 0 to death at 1.

    ParticleSystem();

    /// Starts emitting, for the whole duration.
    void Play();

    /// Ends the emission. The particles that are there live on.
    void Stop() { emitting = false; }

    /// True until the emission has ended and the last particle has died.
    bool IsPlaying() const { return emitting || !particles.empty(); }
    std::size_t ParticleCount() const { return particles.size(); }

    void Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float size;
        float lifetime;
        float age = 0;
    };

    void OnCreate() override;
    void OnLateFrame() override;

    void Spawn(float seconds);
    Particle NewParticle(const Vector3& position) const;
    void Advance(Particle& particle, float seconds) const;

    std::vector<Particle> particles;
    bool emitting = false;
    float playTime = 0;
    float owed = 0;  ///< The part of a particle left over from earlier frames.
    Vector3 lastPosition;
    Mesh sprites;
};

}  // namespace Vorn::Engine
