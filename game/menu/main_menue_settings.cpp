// The settings panel and the progress reset of the main menu.
#include "engine/core/entity.h"
#include "engine/prefs/prefs.h"
#include "game/data/coin_figures.h"
#include "game/data/weapon_catalogue.h"
#include "game/menu/main_menue.h"

using engine::Prefs;

namespace {

// Gives null both for a list too short for i and for an empty handle, so callers need a single
// test.
engine::AudioSource* source(const std::vector<engine::Handle<engine::AudioSource>>& sources, size_t i) {
    return i < sources.size() ? sources[i].get() : nullptr;
}

constexpr size_t kMusic = 0, kEffects = 1;

void setSlider(const engine::Handle<engine::Slider>& slider, float value) {
    if (slider) slider->setValue(value);
}

float sliderValue(const engine::Handle<engine::Slider>& slider, float fallback) {
    return slider ? slider->value() : fallback;
}

}  // namespace

// Copies the saved settings into the sources and controls. Volumes go from preference to source to
// slider, so each slider shows what its source reports. WeaponsInHand calls this at start-up; a
// further call would start the menu music clip again.
void MainMenue::settingsPass() {
    if (SensitivitySlider) SensitivitySlider->setValueWithoutNotify(Prefs::getFloat("GameSensitivityFinal"));
    if (engine::AudioSource* music = source(SoundMusicAudioSource, kMusic)) {
        music->setVolume(Prefs::getFloat("MusicValue"));
        if (MusicSlider) MusicSlider->setValueWithoutNotify(music->volume());
        if (!SoundMusicAudioClip.empty()) music->playOneShot(SoundMusicAudioClip[0]);
    }
    if (engine::AudioSource* effects = source(SoundMusicAudioSource, kEffects)) {
        effects->setVolume(Prefs::getFloat("SoundValue"));
        if (SoundSlider) SoundSlider->setValueWithoutNotify(effects->volume());
    }
    // Restoring the saved state is not a change of the player's: no save follows it.
    if (AutomaticFiringToggle)
        AutomaticFiringToggle->setIsOnWithoutNotify(Prefs::getInt("AutomaticFiringbool", 1) == 1);
}

// Works the other way from settingsPass: slider to source to preference, on each frame the
// settings panel is shown. The sliders must already hold the saved values when the panel opens, or
// they would overwrite them.
void MainMenue::applyAndSaveSettings() {
    engine::AudioSource* music = source(SoundMusicAudioSource, kMusic);
    engine::AudioSource* effects = source(SoundMusicAudioSource, kEffects);
    if (music) music->setVolume(sliderValue(MusicSlider, music->volume()));
    if (effects) effects->setVolume(sliderValue(SoundSlider, effects->volume()));
    if (music) {
        Prefs::setFloat("MusicValue", music->volume());
        music->loop = true;
    }
    if (effects) Prefs::setFloat("SoundValue", effects->volume());
    if (SensitivitySlider) Prefs::setFloat("GameSensitivityFinal", SensitivitySlider->value());
}

// Opens the settings over the panel that is shown and leaves that panel active, because the
// SettingPanelBack rows test for it on the way out. With none of the three shown, nothing happens.
void MainMenue::SettingPanelFunc() {
    for (const Object* panel : {&MainPanel, &StorePanel, &LevelManagerPanel}) {
        if (!shown(*panel)) continue;
        click();
        show(SettingPanel, true);
    }
}

// Only moves the sliders; applyAndSaveSettings applies and saves them while the panel is shown. It
// does not cover the firing flag, which is therefore saved here.
void MainMenue::DefaultSliderValues() {
    setSlider(MusicSlider, 1);
    setSlider(SoundSlider, 1);
    setSlider(SensitivitySlider, 4);
    Prefs::setInt("AutomaticFiringbool", 1);
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOn(true);
}

void MainMenue::AutomaticFiringToggleFunc() {
    if (AutomaticFiringToggle) Prefs::setInt("AutomaticFiringbool", AutomaticFiringToggle->isOn() ? 1 : 0);
}

// The preferences are written even when a source is missing. The sliders have to follow, since an
// open settings panel saves their values on the next frame.
void MainMenue::setMusicAndSound(float music, float sound) {
    Prefs::setFloat("MusicValue", music);
    if (engine::AudioSource* m = source(SoundMusicAudioSource, kMusic)) {
        m->setVolume(Prefs::getFloat("MusicValue"));
        setSlider(MusicSlider, m->volume());
    }
    Prefs::setFloat("SoundValue", sound);
    if (engine::AudioSource* e = source(SoundMusicAudioSource, kEffects)) {
        e->setVolume(Prefs::getFloat("SoundValue"));
        setSlider(SoundSlider, e->volume());
    }
}

void MainMenue::ResetFunc() {
    // The balance is written twice: the last write, the menu's own balance, is the one kept.
    Prefs::setInt("PlayerCoins", CoinFigures::kSeed);
    // Only the starter weapon stays owned, and it is the one equipped.
    for (const WeaponEntry& w : WeaponCatalogue::kWeapons) {
        // Compares addresses, not names, so the starter's own entry in kWeapons gets 1 and the
        // others 0.
        Prefs::setInt(w.name, &w == &WeaponCatalogue::at(WeaponCatalogue::kStarterSlot) ? 1 : 0);
    }
    Prefs::setString("CurrentWeapon", WeaponCatalogue::at(WeaponCatalogue::kStarterSlot).name);
    Prefs::setInt("PlaymodeStore", 0);
    Prefs::setInt("PlayerCoins", Coins);
    Prefs::setInt("LevelCompletes", 0);
    Prefs::setInt("CountVantorVideo", 0);
    Prefs::setFloat("DelayTime", -23255.0f);
    for (const Object& cover : UnEquipeButtons) show(cover, true);
    // Must follow the loop, which has just covered slot 0 too. An empty list passes an empty
    // handle, which show ignores.
    show(UnEquipeButtons.empty() ? Object{} : UnEquipeButtons.front(), false);
    setMusicAndSound(1.0f, 1.0f);
    Prefs::setInt("AutomaticFiringbool", 1);
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOn(true);
    Prefs::setFloat("GameSensitivityFinal", 4.0f);
}
