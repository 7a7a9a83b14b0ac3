/*
 * Drives a built player rig through simulated frames and checks what the update leaves in fields,
 * preferences, audio sources and screen overlays: zoom input, hit marker, settings panel,
 * crosshair and reticle. The tests write the rig's fields or call the player's methods, then let
 * the world run before reading the outcome. What a method sets by itself is read at once, while
 * the rest needs a frame. State carries over within a test, so the table-driven ones set their
 * inputs again for each case.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_synth.h"
#include "engine/core/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "framework/hud/screen_overlay.h"
#include "framework/player/ironsights.h"
#include "framework/player/mouse_look.h"
#include "framework/player/weapon_pivot.h"
#include "game/player/camera_control.h"
#include "game/player_fixture.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace {

class PlayerFrameTest : public gametest::PlayerFixture {
  protected:
    // The level is chosen inside build, and the five frames after it let the new rig settle before
    // a test changes anything.
    void SetUp() override {
        build(0);
        world.frames(5);
    }
    // The release is only written to the virtual input here and no frame follows it, so a caller
    // that reads the zoom state straight afterwards still sees it as it was while held. Run the
    // world a little longer to see the effect of letting go.
    void zoomFor(float seconds) {
        world.input->virtualInput().setButton("Fire2", true);
        world.seconds(seconds);
        world.input->virtualInput().setButton("Fire2", false);
    }
    /// The settings panel's three sliders, the sensitivity one reaching 10.
    void addSliders() {
        // The sliders belong to new entities of their own, and the player only points at them.
        // Both settings tests do this before the panel is shown, as the frames that follow read
        // the sliders' values.
        p->MusicSlider = &world.rt.createEntity("Music").addComponent<engine::Slider>();
        p->SoundSlider = &world.rt.createEntity("Sound").addComponent<engine::Slider>();
        p->SensitivitySlider = &world.rt.createEntity("Sensitivity").addComponent<engine::Slider>();
        p->SensitivitySlider->setMaxValue(10);
    }
    fw::ScreenOverlay& marker() { return *p->hitmarkerGuiTexture->getComponent<fw::ScreenOverlay>(); }
};

}  // namespace

TEST_F(PlayerFrameTest, ZoomModesHoldToggleAndBoth) {
    struct Case {
        fw::ZoomMode mode;
        float press;       // seconds the zoom input is held
        bool zoomedAfter;  // once it is released
    };
    // Each mode gets a short and a long press. Hold drops the zoom on release after either, toggle
    // keeps it after either, and both decides by duration: 0.2 s latches the zoom like a toggle, 1
    // s acts like a hold.
    const Case cases[] = {{fw::ZoomMode::hold, 0.2f, false},  {fw::ZoomMode::hold, 1, false},
                          {fw::ZoomMode::toggle, 0.2f, true}, {fw::ZoomMode::toggle, 1, true},
                          {fw::ZoomMode::both, 0.2f, true},   {fw::ZoomMode::both, 1, false}};
    for (const Case& c : cases) {
        // The trace number is the mode's value times ten plus the whole seconds pressed, so the
        // last digit is 0 for the 0.2 s press and 1 for the 1 s press.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.press));
        // Each case starts unzoomed under its own mode, and the half second keeps its press apart
        // from the release that ended the case before.
        p->zoomed = false;
        p->IronsightsComponent->zoomMode = c.mode;
        world.seconds(0.5f);
        zoomFor(c.press);
        EXPECT_TRUE(p->zoomed) << "zoomed while held";
        world.seconds(0.1f);
        EXPECT_EQ(p->zoomed, c.zoomedAfter);
    }
    p->zoomed = true;
    p->IronsightsComponent->zoomMode = fw::ZoomMode::toggle;
    zoomFor(0.1f);
    world.seconds(0.1f);
    EXPECT_FALSE(p->zoomed) << "a second toggle press unzooms";
}

// UpdateHitTime clears hitMarkerState and the next frame shows the marker and sets it again. The
// second hit comes about 0.1 s after the first, while the marker is still up, so the cleared state
// is the sign that a new flash will start. After a further 0.35 s without hits the marker is off.
TEST_F(PlayerFrameTest, TwoHitsWithinTheFlashTimeFlashTheMarkerTwice) {
    // Under automatic firing the aim ray shows the reticle every frame; by hand only hits do.
    p->InputComponent->AutomaticFiring = false;
    p->hitMarker = engine::AudioSynth::tone("tick", engine::Waveform::Square, 1200, 0.05f);
    EXPECT_FALSE(marker().enabled());
    p->UpdateHitTime();
    world.frames(1);
    EXPECT_TRUE(marker().enabled());
    EXPECT_TRUE(p->hitMarkerState);
    world.seconds(0.1f);
    p->UpdateHitTime();
    EXPECT_FALSE(p->hitMarkerState) << "the second hit re-arms the flash";
    world.frames(1);
    EXPECT_TRUE(p->hitMarkerState);
    world.seconds(0.35f);
    EXPECT_FALSE(marker().enabled());
}

TEST_F(PlayerFrameTest, TheSettingsPanelWritesItsSlidersEveryFrame) {
    addSliders();
    p->SettingPanel->setActive(true);
    p->MusicSlider->setValue(0.3f);
    p->SoundSlider->setValue(0.6f);
    p->SensitivitySlider->setValue(7);
    world.frames(1);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("MusicValue"), 0.3f);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("SoundValue"), 0.6f);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("GameSensitivityFinal"), 7);
    // Entry 1 of the audio sources takes the sound slider's value; the test below uses entry 0 as
    // the music.
    EXPECT_FLOAT_EQ(p->SoundMusicAudioSource[1]->volume(), 0.6f);
    EXPECT_FLOAT_EQ(p->MouseLookComponent->sensitivity, 7);
}

TEST_F(PlayerFrameTest, TheSettingsPanelPausesTheLevelAndItsDefaultsSwitchAutomaticFiringOff) {
    auto& rt = world.rt;
    addSliders();
    engine::Entity& fire = rt.createEntity("Fire Button");
    fire.setActive(false);
    p->InputComponent->FireButton = &fire;
    // The listener is bound to the player by method name, so renaming AutomaticFiringToggleFunc
    // means changing this string too.
    p->AutomaticFiringToggle =
        &rt.createEntity("Toggle").addComponentWith<engine::Toggle>([&](engine::Toggle& t) {
            t.onValueChanged.push_back({p, "AutomaticFiringToggleFunc"});
        });
    engine::AudioSource& music = *p->SoundMusicAudioSource[0];
    // Music has to be playing first, or the checks that the panel stops it and that going back
    // resumes it would prove nothing.
    music.play();

    p->SettingFunc();
    EXPECT_TRUE(p->SettingPanel->activeSelf());
    EXPECT_EQ(rt.time().timeScale, 0);
    EXPECT_FALSE(music.isPlaying());

    p->DefaultSliderValues();
    EXPECT_FLOAT_EQ(p->MusicSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(p->SoundSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(p->SensitivitySlider->value(), 4);
    EXPECT_FALSE(p->AutomaticFiringToggle->isOn());
    EXPECT_FALSE(p->InputComponent->AutomaticFiring);
    // The fallback of 1 makes a missing preference fail the check, so the 0 must really have been
    // stored.
    EXPECT_EQ(engine::Prefs::getInt("AutomaticFiringbool", 1), 0);
    EXPECT_TRUE(fire.activeSelf());
    // The time scale is still 0 here, so this also shows that the sliders are saved while the
    // level is paused.
    world.frames(1);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("MusicValue"), 0.8f) << "saved while the panel is shown";

    p->BackSettingFunc();
    EXPECT_FALSE(p->SettingPanel->activeSelf());
    EXPECT_EQ(rt.time().timeScale, 1);
    EXPECT_TRUE(music.isPlaying());
}

// The width is a fraction of the screen's width: at 1000 pixels it is crosshairSize * 1000, and x
// is minus half of that, which centres the rectangle on its anchor. The overlay must carry the
// very same rectangle.
TEST_F(PlayerFrameTest, TheCrosshairFollowsTheScreenWidth) {
    auto* ui = world.rt.getSystem<engine::UiSystem>();
    ui->setScreenSize({1000, 500});
    world.frames(1);
    EXPECT_FLOAT_EQ(p->crossRect.width, p->crosshairSize * 1000);
    EXPECT_FLOAT_EQ(p->crossRect.x, -p->crossRect.width / 2);
    EXPECT_EQ(p->CrosshairGuiTexture->getComponent<fw::ScreenOverlay>()->pixelInset, p->crossRect);
}

TEST_F(PlayerFrameTest, DzAimingFollowsTheMouseLook) {
    fw::MouseLook& look = *rig.cameraParent->getComponent<fw::MouseLook>();
    // Going on, off and on again shows that the player copies the flag in both directions and does
    // not latch it.
    for (bool on : {true, false, true}) {
        look.dzAiming = on;
        world.frames(1);
        EXPECT_EQ(p->dzAiming, on);
    }
}

TEST_F(PlayerFrameTest, TheReticleAlphaFollowsTheWeaponPivot) {
    fw::WeaponPivot& pivot = world.rt.createEntity("Pivot").addComponent<fw::WeaponPivot>();
    WeaponBehavior& w = *p->PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    struct Case {
        const char* what;
        bool enabled, aiming, withPivot, dzZooming, dzLooking, zoomed, swayLeading;
        float alpha;
    };
    // The base alpha is 0.25. Dead-zone looking raises it to 0.5, but dead-zone zooming takes
    // precedence: it gives 0.5 when zoomed, 0.25 when sway leads, and otherwise 0 even with
    // looking on. Switching off the crosshair or the weapon's aiming crosshair gives 0 in spite of
    // looking.
    const Case cases[] = {
        {"no pivot", true, true, false, false, false, false, false, 0.25f},
        {"plain pivot", true, true, true, false, false, false, false, 0.25f},
        {"dead-zone looking", true, true, true, false, true, false, false, 0.5f},
        {"dead-zone zooming, zoomed", true, true, true, true, false, true, false, 0.5f},
        {"dead-zone zooming, sway leading", true, true, true, true, false, false, true, 0.25f},
        {"dead-zone zooming, otherwise", true, true, true, true, true, false, false, 0.0f},
        {"weapon shows no aiming crosshair", true, false, true, false, true, false, false, 0.0f},
        {"crosshair off", false, true, true, false, true, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        p->crosshairEnabled = c.enabled;
        w.showAimingCrosshair = c.aiming;
        p->WeaponPivotComponent = c.withPivot ? &pivot : nullptr;
        pivot.deadzoneZooming = c.dzZooming;
        pivot.deadzoneLooking = c.dzLooking;
        pivot.swayLeadingMode = c.swayLeading;
        p->zoomed = c.zoomed;
        world.frames(1);
        EXPECT_FLOAT_EQ(p->reticleColor.a, c.alpha) << c.what;
        EXPECT_FLOAT_EQ(p->CrosshairGuiTexture->getComponent<fw::ScreenOverlay>()->color.a, c.alpha) << c.what;
    }
}

TEST_F(PlayerFrameTest, TheCrosshairSitsWhereTheWeaponPoints) {
    rig.camera->addComponent<engine::Camera>();
    fw::WeaponPivot& pivot = world.rt.createEntity("Pivot").addComponent<fw::WeaponPivot>();
    engine::Entity& child = world.rt.createEntity("Pivot child", &pivot.transform());
    pivot.childTransform = &child;
    p->WeaponPivotComponent = &pivot;
    engine::Entity& wall = world.rt.createEntity("Wall");
    wall.addComponent<engine::BoxCollider>().setSize({20, 20, 1});
    WeaponBehavior& w = *p->PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    const engine::Transform& cam = rig.camera->transform();
    enum class Expect { centre, onWall, ahead };
    struct Case {
        const char* what;
        bool deadZone, raycast, unarmed;
        float wallDistance;
        Expect expect;
    };
    // A ray is cast when either the dead zone or raycastCrosshair is on. Within reach the
    // crosshair goes to the hit, beyond it to a far point along the pivot, and an unarmed weapon
    // keeps the centre in both situations.
    const Case cases[] = {
        {"neither on: the centre", false, false, false, 30, Expect::centre},
        {"ray on, wall in reach", false, true, false, 30, Expect::onWall},
        {"dead zone on, wall in reach", true, false, false, 30, Expect::onWall},
        {"wall past 100 m: 2000 m along the pivot", false, true, false, 130, Expect::ahead},
        {"unarmed, wall in reach: the centre", false, true, true, 30, Expect::centre},
        {"unarmed, nothing in reach: the centre", true, false, true, 130, Expect::centre},
    };
    for (const Case& c : cases) {
        rig.cameraParent->getComponent<fw::MouseLook>()->dzAiming = c.deadZone;
        p->raycastCrosshair = c.raycast;
        w.unarmed = c.unarmed;
        // Clearing the last case's hit and position keeps a stale result from passing for this
        // case's.
        p->hit = {};
        p->camCrosshairPos = {};
        // The pivot points 10 degrees right of the view, so the far point sits right of the centre.
        child.transform().setRotation(cam.rotation() * engine::Quaternion::euler(0, 10, 0));
        // Turned with the camera, the wall stays square to the view. It is 1 m thick and placed by
        // its middle, so its near face lies half a metre closer: 29.5 m for a distance of 30.
        wall.transform().setPosition(cam.position() + cam.forward() * c.wallDistance);
        wall.transform().setRotation(cam.rotation());
        world.frames(1);
        const engine::Vector3 at = p->crosshairPos;
        switch (c.expect) {
            case Expect::centre:
                EXPECT_EQ(at, (engine::Vector3{0.5f, 0.5f, 0})) << c.what;
                EXPECT_EQ(p->hit.entity(), nullptr) << c.what;
                break;
            case Expect::onWall:
                EXPECT_EQ(p->hit.entity(), &wall) << c.what;
                EXPECT_NEAR(p->camCrosshairPos.z, c.wallDistance - 0.5f, 0.5f) << c.what;
                // The pivot points 10 degrees aside, yet the hit is expected at the middle of the
                // screen, so the ray must follow the view and not the pivot.
                EXPECT_NEAR(at.x, 0.5f, 0.01f) << c.what;
                EXPECT_NEAR(at.y, 0.5f, 0.01f) << c.what;
                break;
            case Expect::ahead:
                EXPECT_EQ(p->hit.entity(), nullptr) << c.what;
                // Depth is measured along the view, so 2000 m at 10 degrees aside comes to about
                // 1970 m.
                EXPECT_NEAR(p->camCrosshairPos.z, 2000 * std::cos(10 * engine::Mathf::kDeg2Rad), 5) << c.what;
                EXPECT_GT(at.x, 0.55f) << c.what;
                EXPECT_NEAR(at.y, 0.5f, 0.01f) << c.what;
                break;
        }
    }
}
