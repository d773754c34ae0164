/*
 * Gives the widgets their behaviour: clicks run handlers, sliders yield a fraction, particle
 * effects age their own particles, and audio sources steer a voice in the engine's mixer. A click
 * commits pending text and notifies the engine before bound handlers run, then listeners.
 * Particles advance only in update(), while an audio source keeps just a voice number and pushes
 * setting changes through apply().
 */
#include "engine/Widgets.h"

#include <cmath>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Log.h"

namespace vantor {

// The match is exact and case-sensitive; unknown or empty text falls back to Center.
Align parseAlign(const std::string& text) {
    static const std::pair<const char*, Align> names[] = {
        {"topleft", Align::TopLeft},        {"top", Align::Top},
        {"topright", Align::TopRight},      {"left", Align::Left},
        {"center", Align::Center},          {"right", Align::Right},
        {"bottomleft", Align::BottomLeft},  {"bottom", Align::Bottom},
        {"bottomright", Align::BottomRight}};
    for (auto& [name, align] : names) {
        if (text == name) return align;
    }
    return Align::Center;
}

bool Button::click() {
    if (!interactable || !gameObject().activeInHierarchy()) return false;
    GameObject& self = gameObject();
    // The panel's button confirms what was typed, a syllable still being composed included.
    if (InputField* field = engine().focusedField()) field->commitComposition();
    engine().notifyClick(self);
    // Copies: a handler may destroy this button.
    auto bindings = onClick;
    auto extra = listeners;
    // Fetched before the handlers run, because engine() is a member call and this button may be
    // gone afterwards.
    Engine& e = engine();
    for (const auto& binding : bindings) {
        if (!e.callHandler(binding, &self))
            Log::error("button " + self.name() + ": no handler " + binding);
    }
    for (auto& listener : extra)
        listener();
    return true;
}

float Slider::normalizedValue() const {
    // An empty or reversed range gives 0 and avoids dividing by zero; otherwise 50 in 0..200 gives
    // 0.25.
    if (maxValue <= minValue) return 0;
    float v = (value - minValue) / (maxValue - minValue);
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

void ParticleEffect::play() {
    // Resuming keeps the live particles and elapsed time, and emits no new burst.
    if (paused_) {
        paused_ = false;
        return;
    }
    playing_ = true;
    elapsed_ = 0;
    emit(burst);
}

void ParticleEffect::stop() {
    playing_ = false;
    paused_ = false;
    particles_.clear();
}

void ParticleEffect::pause() {
    paused_ = true;
}

void ParticleEffect::emit(int count) {
    for (int i = 0; i < count; ++i) {
        seed_ = seed_ * 1664525u + 1013904223u;
        float angle = static_cast<float>(seed_ % 6283) / 1000.0f;
        seed_ = seed_ * 1664525u + 1013904223u;
        // Power runs from 0.4 to 0.999, so faster particles also live longer: 0.82 to nearly 1
        // times lifetime.
        float power = 0.4f + static_cast<float>(seed_ % 600) / 1000.0f;
        Particle p;
        p.velocity = {std::cos(angle) * speed * power, std::sin(angle) * speed * power};
        p.life = lifetime * (0.7f + 0.3f * power);
        particles_.push_back(p);
    }
}

void ParticleEffect::update() {
    if (paused_ || (!playing_ && particles_.empty())) return;
    float dt = engine().deltaTime();
    elapsed_ += dt;
    if (playing_ && ratePerSecond > 0) {
        // The fraction carries over: at 10 per second and 0.016 s frames, each adds 0.16, so the
        // seventh emits one particle and leaves 0.12.
        emitCarry_ += ratePerSecond * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        emit(n);
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        p.velocity = p.velocity * 0.96f;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // A one-shot burst counts as playing until its last particle dies; with a positive rate it
    // plays until stop().
    if (playing_ && !loop && ratePerSecond <= 0 && particles_.empty()) playing_ = false;
    if (playing_ && loop && ratePerSecond <= 0 && elapsed_ >= lifetime) {
        elapsed_ = 0;
        emit(burst);
    }
}

AudioSource::~AudioSource() = default;

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::play() {
    Audio& audio = engine().audio();
    // Without this, replaying would lose the old voice's number and leave it sounding.
    if (voice_ >= 0) audio.stop(voice_);
    voice_ = audio.play(clip, volume, pitch_, loop);
    // play() is not told about mute, so it is applied to the new voice here.
    apply();
}

void AudioSource::stop() {
    if (voice_ >= 0) engine().audio().stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && engine().audio().isPlaying(voice_);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    apply();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    apply();
}

void AudioSource::setVolume(float v) {
    volume = v;
    apply();
}

void AudioSource::apply() {
    if (voice_ >= 0) engine().audio().adjust(voice_, volume, pitch_, mute_);
}

}  // namespace vantor
