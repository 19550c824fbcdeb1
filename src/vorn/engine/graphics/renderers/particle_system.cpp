/*
 * Simulates particles in world space and draws them as one mesh of quads that face the viewer.
 * Each late frame moves the living, adds the new and removes the expired; Emit then rebuilds the
 * quads for each viewpoint from what is left. As positions are in world space, particles stay
 * behind when their object moves.
 */
#include "vorn/engine/graphics/renderers/particle_system.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "vorn/engine/core/data/random.h"
#include "vorn/engine/graphics/resources/texture.h"

namespace Vorn::Engine {
namespace {

Image SoftDot() {
    constexpr int Side = 32;
    Image dot({Side, Side}, Colors::Clear, PixelFormat::Alpha);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // Maps pixels 0 to 31 onto -1 to 1, so the corners lie at about 1.41 and are fully
            // clear.
            const float radius = glm::length(Vector2(x, y) / (Side - 1.0F) * 2.0F - 1.0F);
            dot.Set(x, y, Colors::White.WithAlpha(1 - glm::smoothstep(0.3F, 1.0F, radius)));
        }
    }
    return dot;
}

float Pick(const ParticleSystem::Range& range) {
    return Random::Float(range.min, range.max);
}

/// Uniform over the directions within `degrees` of the forward axis.
Vector3 DirectionInCone(float degrees) {
    // Equal steps of height cut equal areas from a sphere, so an even choice of z is even over the
    // cone. Choosing the angle evenly would crowd the middle. For 60 degrees, z runs from 0.5 to
    // 1.
    const float z = Random::Float(std::cos(Radians(degrees)), 1);
    const float around = Random::Float(0, 2 * Pi);
    return {Vector2(std::cos(around), std::sin(around)) * std::sqrt(1 - z * z), z};
}

}  // namespace

ParticleSystem::ParticleSystem() {
    material = MakeMaterial({.mainTexture = std::make_shared<ImageTexture>(SoftDot()),
                             .shading = Shading::Unlit,
                             .blending = Blending::Alpha});
    castsShadows = false;
}

void ParticleSystem::Play() {
    emitting = true;
    playTime = 0;
    // Without this, the first births would be spread along the way from wherever the object was
    // before.
    lastPosition = GetTransform().Position();
}

void ParticleSystem::Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) {
    if (particles.empty()) return;
    const Matrix4 eye = glm::inverse(viewpoint.view);
    MeshData& data = sprites.Edit();
    data.Clear();
    for (const auto& particle : particles) {
        const float life = particle.age / particle.lifetime;
        const float width = particle.size * sizeOverLife.Evaluate(life);
        const Color color = Lerp(startColor, endColor, life);
        const auto corner = [&](const Vector2& uv) {
            // The zero w drops the eye's position and keeps its right and up axes.
            const Vector3 offset(eye * Vector4((uv - 0.5F) * width, 0, 0));
            return Vertex{particle.position + offset, -Vector3(eye[2]), uv, color};
        };
        // Clockwise as the viewer sees it, which the painter takes for the front.
        data.AddQuad(corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0}));
    }
    draws.push_back({&sprites, material.get()});
}

void ParticleSystem::OnCreate() {
    if (playOnCreate) Play();
}

void ParticleSystem::OnLateFrame() {
    const float seconds = Time::Delta();
    // Comes before Spawn, which advances its newcomers itself; the other way round they would move
    // twice.
    for (auto& particle : particles) Advance(particle, seconds);
    if (emitting && emissionEnabled) Spawn(seconds);
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    // Only after Spawn, which spreads births between the old position and the new.
    lastPosition = GetTransform().Position();
    playTime += seconds;
    if (!looping && playTime >= duration) Stop();
}

void ParticleSystem::Spawn(float seconds) {
    // The fraction carries over: at 50 a second and 60 frames a second, 0.83 is owed after one
    // frame and 1.67 after two, so one is born and 0.67 stays. Births over the limit are still
    // paid off, so they do not burst out later.
    for (owed += rate * seconds; owed >= 1; --owed) {
        if (particles.size() == MaxParticles) continue;
        // Births are spread over the frame, so that a fast emitter leaves a trail and not a row of puffs.
        const float birth = Random::Float();
        particles.push_back(NewParticle(Lerp(lastPosition, GetTransform().Position(), birth)));
        // One born a quarter into the frame has already lived the other three quarters.
        Advance(particles.back(), (1 - birth) * seconds);
    }
}

ParticleSystem::Particle ParticleSystem::NewParticle(const Vector3& position) const {
    return {.position = position,
            .velocity = GetTransform().DirectionToWorld(DirectionInCone(spread)) * Pick(speed),
            .size = Pick(size),
            .lifetime = Pick(lifetime)};
}

void ParticleSystem::Advance(Particle& particle, float seconds) const {
    // The exponential makes drag slow a particle equally however the time is cut into frames.
    particle.velocity = (particle.velocity + acceleration * seconds) * std::exp(-drag * seconds);
    particle.position += particle.velocity * seconds;
    particle.age += seconds;
}

}  // namespace Vorn::Engine
