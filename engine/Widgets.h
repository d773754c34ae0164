#pragma once
// The interface widgets: components drawn and driven by the engine.

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantor {

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

Align parseAlign(const std::string& text);

class Text : public Component {
public:
    const char* className() const override { return "Text"; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Text>(*this); }
    std::string text;
    float fontSize = 40;  // canvas pixels (interface) or world units (world objects)
    Color color;
    Align align = Align::Center;
    bool bold = false;
    bool outline = false;  // a dark outline for text over busy pictures
};

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
public:
    const char* className() const override { return "Image"; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }
    std::string sprite;  // "" draws nothing
    Color color;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
};

class Button : public Component {
public:
    const char* className() const override { return "Button"; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Button>(*this); }
    bool interactable = true;
    std::vector<std::string> onClick;  // bound handler names, "Class.handler"
    std::vector<std::function<void()>> listeners;
    // Runs the bindings as a click would; false when the button cannot be clicked now.
    bool click();
    bool pressedVisual = false;
    // Enter or Space clicks a shown button that has this set (the panel's main action); the
    // back key, one with backKey (a panel's way out). Of several, the one in the panel opened
    // last answers, and of those shown together the topmost.
    bool enterKey = false;
    bool backKey = false;
};

class Slider : public Component {
public:
    const char* className() const override { return "Slider"; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Slider>(*this); }
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    std::string backSprite = "bar_back";
    std::string fillSprite = "bar_fill_score";
    Color fillColor;
    float normalizedValue() const;
};

class ParticleEffect : public Component {
public:
    const char* className() const override { return "ParticleEffect"; }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<ParticleEffect>(*this);
    }
    void play();
    void stop();
    void pause();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    void update() override;

    // Look and emission, set from the scene file.
    std::string sprite = "spark";
    Color color{1, 0.9f, 0.5f, 1};
    int burst = 16;           // particles emitted when played
    float ratePerSecond = 0;  // continuous emission while playing
    float lifetime = 0.6f;
    float speed = 3;  // units per second in the object's space
    float particleSize = 0.3f;
    bool loop = false;

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float life = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void emit(int count);
    bool playing_ = false;
    bool paused_ = false;
    float emitCarry_ = 0;
    float elapsed_ = 0;
    unsigned seed_ = 12345;  // visual only: never touches the game's random generator
    std::vector<Particle> particles_;
};

class AudioSource : public Component {
public:
    const char* className() const override { return "AudioSource"; }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<AudioSource>(*this);
    }
    ~AudioSource() override;
    void awake() override;
    void onDestroy() override;

    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool playOnEnable = false;  // plays each time its object is shown
    void onEnable() override {
        if (playOnEnable) play();
    }

    void play();
    void stop();
    bool isPlaying() const;
    void setMute(bool mute);
    bool mute() const { return mute_; }
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    void setVolume(float v);

private:
    void apply();
    int voice_ = -1;
    bool mute_ = false;
    float pitch_ = 1;
};

}  // namespace vantor
