#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/hud/screen_overlay.h"
#include "game/wildlife/character_damage.h"
#include "game/level/extra_work.h"
#include "game/player_fixture.h"
#include "game/weapons/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/dear_controller_script.h"

namespace gametest {

/// The scene's player rig looking down +Z, with what the weapon rules reach in the scene: the
/// level set-up (its level number only), the fire button, the grenade counter, the automatic-
/// firing toggle, the vault's panels and buttons, and the headshot picture under "PlayMode".
/// Deer, barrels and props are boxes placed straight ahead of the eye.
class FiringFixture : public PlayerFixture {
protected:
    /// Builds for a level with a saved weapon and automatic-firing choice (-1: none saved),
    /// then lets the start and the restore of the saved choice (1 s in) run.
    void start(int level, const std::string& weapon = "M1911", int automatic = -1) {
        engine::Prefs::setString("CurrentWeapon", weapon);
        if (automatic >= 0) engine::Prefs::setInt("AutomaticFiringbool", automatic);
        {
            engine::Runtime::WakeBatch batch(world.rt);
            build(level);
            sceneParts(level);
        }
        world.seconds(1.2f);
        eye = rig.camera->transform().position();
    }

    void sceneParts(int level) {
        engine::Entity& ground = world.rt.createEntity("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<engine::BoxCollider>().setSize({400, 1, 400});
        engine::Entity& manager = world.rt.createEntity("ScriptManager");
        manager.setTag("ScriptManager");
        // Only its level number is read here; its own start belongs to the level tests.
        setUp = &manager.addComponentWith<ExtraWork>([&](ExtraWork& w) {
            w.LevelNo = level;
            w.setEnabled(false);
        });
        input = rig.player->getComponent<InputControl>();
        weapons = rig.weaponObj->getComponent<PlayerWeapons>();
        fireButton = &world.rt.createEntity("Fire Button");
        fireButton->setActive(false);
        input->FireButton = fireButton;
        weapons->GrenadeCounterText = &world.rt.createEntity("Grenade Counter").addComponent<engine::Text>();
        engine::Entity& box = world.rt.createEntity("Automatic Firing Toggle");
        p->AutomaticFiringToggle = &box.addComponentWith<engine::Toggle>([&](engine::Toggle& t) {
            t.onValueChanged.push_back({p, "AutomaticFiringToggleFunc"});
        });
        for (auto* panel : {&p->VaultPanel, &p->UnEquipedPanel}) {
            engine::Entity& e = world.rt.createEntity("Panel");
            e.setActive(false);
            *panel = &e;
        }
        for (int slot = 0; slot < 7; ++slot) {
            engine::Entity& b = world.rt.createEntity("Equip " + std::to_string(slot));
            b.addComponentWith<engine::Image>([](engine::Image& i) { i.color = kSceneColor; });
            p->EquipeButtons.emplace_back(&b);
        }
        engine::Entity& playMode = world.rt.createEntity("PlayMode");
        playMode.setTag("PlayMode");
        engine::Entity& picture = world.rt.createEntity("Headshot", &playMode.transform());
        picture.transform().setLocalPosition({0, 140, 0});
        headshotTemplate = &picture.addComponent<engine::Image>();
        picture.setActive(false);
        headMarker = &world.rt.createEntity("Head Marker");
        headMarker->setTag("Head");
        for (auto& obj : weapons->weaponOrder) {
            auto* w = obj->getComponent<WeaponBehavior>();
            w->HeadshotImg = headshotTemplate;
            w->HEAD = headMarker;
        }
    }

    /// A deer as the level builds it: root tagged, on the animal layer, with its body box, hit
    /// points and behaviour, and a head box on the head layer. The eye's ray meets the body,
    /// or with `headHigh` the head, `ahead` metres away.
    engine::Entity& deer(const std::string& name, float ahead, const std::string& tag = "Flesh",
                         float hitPoints = 1e6f, bool headHigh = false) {
        engine::Entity& root = world.rt.createEntity(name);
        root.setTag(tag);
        root.setLayer(13);
        // The body spans 0.8..1.4 above the root, the head 1.425..1.775 and 0.7..1.1 ahead.
        root.transform().setPosition({0, eye.y - (headHigh ? 1.6f : 1.1f), eye.z + ahead - (headHigh ? 0.7f : -0.7f)});
        auto& body = root.addComponent<engine::BoxCollider>();
        body.setSize({0.5f, 0.6f, 1.4f});
        body.setCenter({0, 1.1f, 0});
        root.addComponentWith<CharacterDamage>([&](CharacterDamage& c) { c.hitPoints = hitPoints; });
        setDistance(root.addComponent<DearControllerScript>(), 200);
        engine::Entity& head = world.rt.createEntity("Head", &root.transform());
        head.setLayer(15);
        head.transform().setLocalPosition({0, 1.6f, 0.9f});
        head.addComponent<engine::BoxCollider>().setSize({0.3f, 0.35f, 0.4f});
        return root;
    }
    /// A deer off to the side, out of the aim, `distance` metres from the player.
    DearControllerScript& deerAside(const std::string& name, float distance, const std::string& tag = "Flesh") {
        engine::Entity& e = world.rt.createEntity(name);
        e.setTag(tag);
        e.transform().setPosition({-30, 0, 0});
        auto& d = e.addComponentWith<DearControllerScript>([](DearControllerScript& s) { s.idle = true; });
        setDistance(d, distance);
        return d;
    }
    /// Puts the deer `metres` from the one it measures from: each deer measures from a probe of
    /// its own, so distances read as the test sets them whatever the eye's place.
    void setDistance(DearControllerScript& d, float metres) {
        if (!d.players) d.players = &world.rt.createEntity(d.entity().name() + " Probe");
        d.players->transform().setPosition(d.transform().position() + engine::Vector3{metres, 0, 0});
        d.distancecalculator = metres;
    }
    /// A plain box straight ahead, across the eye's ray.
    engine::Entity& box(const std::string& name, float ahead, const std::string& tag = "Untagged", int layer = 0) {
        engine::Entity& e = world.rt.createEntity(name);
        e.setTag(tag);
        e.setLayer(layer);
        e.transform().setPosition({0, eye.y, eye.z + ahead});
        e.addComponent<engine::BoxCollider>().setSize({1, 1, 1});
        return e;
    }

    WeaponBehavior& inHand() { return *weapons->CurrentWeaponBehaviorComponent; }
    WeaponBehavior& weapon(int slot) { return *weapons->weaponOrder[static_cast<size_t>(slot)]->getComponent<WeaponBehavior>(); }
    /// Switches by the framework's switch and waits until the weapon is up.
    void take(int slot) {
        weapons->startRoutine(weapons->SelectWeapon(slot, false, false));
        world.seconds(0.6f);
    }
    void holdFire(bool held) { world.input->virtualInput().setButton("Fire", held); }
    bool hitMarkerShown() { return p->hitmarkerGuiTexture->getComponent<fw::ScreenOverlay>()->enabled(); }
    bool crosshairShown() { return p->CrosshairGuiTexture->getComponent<fw::ScreenOverlay>()->enabled(); }
    bool lost() { return p->GameOverPanelInstace->activeSelf(); }
    static bool startled(const DearControllerScript& d) { return !d.idle && d.run; }

    static constexpr engine::Color kSceneColor{0.2f, 0.3f, 0.2f, 1};

    ExtraWork* setUp = nullptr;
    InputControl* input = nullptr;
    PlayerWeapons* weapons = nullptr;
    engine::Entity* fireButton = nullptr;
    engine::Image* headshotTemplate = nullptr;
    engine::Entity* headMarker = nullptr;
    engine::Vector3 eye;
};

}  // namespace gametest
