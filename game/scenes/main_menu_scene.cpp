/*
 * Builds the main menu: its panels, buttons, sounds and the store's weapon models.
 * MainMenuScene::builder returns a scene in two steps: a preparation that loads the sounds and
 * reads the level files for faults, and a build that gives the result to MenuBuilder. MenuBuilder
 * creates the MainMenue component first, then the canvas, then panel after panel, filling the
 * component's handles and lists as it goes. Controls call their target by the name of an
 * operation, with an optional argument. Several lists are matched by index, so the order in which
 * weapons and levels are added is part of the contract.
 */
#include "game/scenes/main_menu_scene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/number_format.h"
#include "engine/core/runtime.h"
#include "engine/input/touch_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/contrast_text.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ads/ads_manager.h"
#include "game/audio/sound_library.h"
#include "game/data/level_catalogue.h"
#include "game/data/weapon_catalogue.h"
#include "game/device/tilt_aiming_setting.h"
#include "game/menu/level_choice_highlight.h"
#include "game/menu/main_menue.h"
#include "game/menu/purchase_notice.h"
#include "game/menu/quality_button.h"
#include "game/menu/weapons_rotation.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/ui_builder.h"
#include "game/scenes/ui_theme.h"
#include "game/weapons/weapon_tile_status.h"

using engine::Color;
using engine::Entity;
using engine::Runtime;
using engine::Vector2;

namespace {

// The build copies these shared pointers into the menu, so the clips live on after the prepared
// data is gone.
struct MenuSounds {
    std::shared_ptr<const engine::AudioClip> music;
    std::shared_ptr<const engine::AudioClip> click;
};

/// What the menu's preparation hands to its build.
struct MenuPrepared {
    MenuSounds sounds;
    // Indexed by level from 0. An empty text means that the level was read without a fault.
    GameplayScene::LevelErrors levelErrors;
};

// Loaded off the game thread while the menu's scene is prepared.
MenuPrepared prepareMenu(const MainMenuScene::Settings& settings, const engine::ProgressSink& progress) {
    const std::shared_ptr<const SoundLibrary> library = SoundLibrary::shared();
    progress(0.3f);
    MenuPrepared p{{library->clip("Menu Music"), library->clip("Button Click")}, {}};
    progress(0.5f);
    // The levels that were read are dropped here; the menu wants just the error texts, to mark
    // faulty levels on their tiles before the player picks one.
    GameplayScene::readLevels(settings.levelFolder, &p.levelErrors);
    progress(1.0f);
    return p;
}

// Colours of the menu's look: dark forest greens with a warm accent.
constexpr Color kBackdrop = UiTheme::kBackdrop;
constexpr Color kDim = UiTheme::kDim;
constexpr Color kButton = UiTheme::kButton;
constexpr Color kAccent = UiTheme::kAccent;
constexpr Color kCover = UiTheme::kCover;
constexpr Color kLockedLevel = UiTheme::kLocked;

constexpr Vector2 kCentre{0.5f, 0.5f};

// Lays out the scene's UI and wires every control to the menu. Positions are offsets from the
// middle of the 1280 x 720 reference screen.
class MenuBuilder {
  public:
    // The settings and the prepared data are kept as references, not copies, so both must outlive
    // the builder.
    MenuBuilder(Runtime& rt, const MainMenuScene::Settings& settings, const MenuPrepared& prepared)
        : rt_(rt), ui_(rt), settings_(settings), sounds_(prepared.sounds), levelErrors_(prepared.levelErrors) {}

    // The order matters. menu_ and canvas_ are set before any panel uses them. The dialogs come
    // after the full panels because later siblings are drawn over earlier ones. qualityControl
    // looks for a box that settingPanel makes, so it has to follow it.
    void build() {
        Entity& manager = rt_.createEntity("Menu Manager");
        menu_ = &manager.addComponent<MainMenue>();
        menu_->storePageAddress = settings_.links.storePage;
        menu_->developerPageAddress = settings_.links.developerPage;
        sound(manager);
        Entity& canvasEntity = rt_.createEntity("Menu Canvas");
        // Its panels are laid out round the middle: on a squarer screen they keep their width.
        canvasEntity.addComponentWith<engine::Canvas>([](engine::Canvas& c) { c.fitWhole = true; });
        canvasEntity.addComponent<engine::RectTransform>();
        canvas_ = &canvasEntity;
        mainPanel();
        vaultPanel();
        storePanel();
        levelPanel();
        loadingPanel();
        unEquipedPanel();
        notEnoughCoinsPanel();
        settingPanel();
        quitPanel();
        networkErrorPanel();
        qualityControl();
        turntable();
        AdsManager::Create(rt_, settings_.ads);
        // The menu is worked by touching its own buttons: no play controls over it.
        if (auto* touch = rt_.getSystem<engine::TouchControls>()) touch->setLayout({});
        // An optional hook for the scene's dressing. It runs last, so it finds the whole menu
        // already built.
        if (settings_.dress) settings_.dress(rt_);
    }

  private:
    // --- building blocks -------------------------------------------------------------------

    // The menu's blocks are the shared builder's, hung from the middle; its labels let touches
    // through to the buttons and covers under them.
    Entity& element(const std::string& name, Entity& parent, Vector2 position, Vector2 size) {
        return ui_.element(name, parent, {position, kCentre, size});
    }

    engine::Image& image(Entity& e, Color color) { return ui_.image(e, color); }

    // The padlock over something not yet bought or unlocked; the cover under it catches the press.
    void lockIcon(Entity& cover, Vector2 position, float size) {
        Entity& icon = element(cover.name() + " Icon", cover, position, {size, size});
        engine::Image& i = image(icon, Color::white());
        i.sprite = "Lock";
        i.preserveAspect = true;
        i.raycastTarget = false;
    }

    engine::Text& label(const std::string& name, Entity& parent, Vector2 position, Vector2 size,
                        const std::string& text, int fontSize = 28) {
        return ui_.label(name, parent, {position, kCentre, size}, text, {fontSize, false});
    }

    // A full-screen panel; only the main panel is shown when the scene starts.
    Entity& panel(const std::string& name, Color background, bool shownAtStart = false) {
        return ui_.panel(name, *canvas_, background, shownAtStart);
    }

    // The operation is the name of a function on the menu component, held as a string. The
    // compiler does not check it, so renaming an operation means changing the text at each button
    // that uses it. The argument is handed over with the call and may be left empty.
    engine::Button& button(const std::string& text, Entity& parent, Vector2 position,
                           const std::string& operation, engine::Arg argument = {}, Vector2 size = {240, 72},
                           Color color = kButton) {
        return ui_.button(parent, text, {position, kCentre, size}, color, *menu_, operation, std::move(argument),
                          {26, false});
    }

    engine::Slider& slider(const std::string& name, Entity& parent, Vector2 position, float min, float max) {
        return ui_.slider(name, parent, {position, kCentre, {420, 36}}, min, max);
    }

    // Adds one more read-out to CoinsText, so each panel that calls this has its own figure. The
    // offsets make word and figure meet: around x 500 the word spans 350 to 470 and the figure 470
    // to 610, inside the right edge at 640.
    void coinsText(Entity& parent, Vector2 position) {
        label("Coins Label", parent, position - Vector2{90, 0}, {120, 48}, "Coins", 26);
        menu_->CoinsText.push_back(
            &label("Coins Text", parent, position + Vector2{40, 0}, {140, 48}, "0", 30));
    }

    // Places for a button of the usual 240 x 72. At the bottom left it spans x -620 to -380 and
    // reaches down to -336, which leaves 20 units to the side and 24 below on the reference
    // screen.
    static constexpr Vector2 kBottomLeft{-500, -300}, kBottomRight{500, -300};
    static constexpr Vector2 kTopLeft{-500, 300}, kTopRight{500, 300};
    /// The banner the menu shows stands at the bottom's middle (320 x 50 points: 640 x 100
    /// units): the buttons next to the corners' sit a row up, clear of it.
    static constexpr Vector2 kOverBanner{-260, -210};

    // --- the scene's parts -----------------------------------------------------------------

    void sound(Entity& manager) {
        // Creation order fixes the index: the music source is 0 and the effects source 1, and the
        // clip list below follows the same order. Neither source starts by itself.
        for (const char* name : {"Music", "Effects"}) {
            Entity& e = rt_.createEntity(name, &manager.transform());
            menu_->SoundMusicAudioSource.push_back(&e.addComponentWith<engine::AudioSource>(
                [](engine::AudioSource& a) { a.playOnWake = false; }));
        }
        menu_->SoundMusicAudioClip = {sounds_.music, sounds_.click};
    }

    void mainPanel() {
        Entity& p = panel("MainPanel", kBackdrop, true);
        menu_->MainPanel = &p;
        label("Title", p, {0, 220}, {700, 110}, "Antler Ridge", 72);
        coinsText(p, kTopRight);
        // The text tells PlayFunc which panel's Play button was pressed; the vault, store and
        // level panels each send their own. BackFunc is told its origin in the same way.
        button("Play", p, {0, 70}, "PlayFunc", std::string("MainPanelPlay"), {320, 84}, kAccent);
        button("Store", p, {0, -30}, "StorePanelFunc", 1);
        button("Settings", p, {0, -120}, "SettingPanelFunc");
        // QuitFunc serves three buttons and tells them apart by number: 1 from here, 3 from the
        // dialog's Yes and 2 from its No.
        button("Quit", p, {0, -210}, "QuitFunc", 1);
        button("Rate Us", p, kBottomLeft, "RateUsFunc");
        // A button here reaches down to -246, just clear of the banner, whose top lies at -260.
        button("More Games", p, kOverBanner, "MoreGamesFunc");
        button("Free Coins", p, {500, 180}, "ShowVantorVideoAsRewarded", {}, {240, 72}, kAccent);
        button("Featured", p, kBottomRight, "AdvertismentButton", settings_.links.advertisement);
    }

    void vaultPanel() {
        Entity& p = panel("VaultPanel", kBackdrop);
        menu_->VaultPanel = &p;
        label("Vault Title", p, {0, 270}, {600, 80}, "Choose your weapon", 48);
        coinsText(p, kTopRight);
        // The slot is the weapon's index in the catalogue. It is the argument of both click
        // operations and also the position in AllWeapons, EquipeButtons and UnEquipeButtons, so
        // each pass must add exactly one entry to each list.
        for (int slot = 0; slot < WeaponCatalogue::kCount; ++slot) {
            const WeaponEntry& w = WeaponCatalogue::at(slot);
            const std::string name(w.name);
            // Tiles stand 180 apart and are 164 wide, which leaves gaps of 16. Slot 0 is centred
            // on -540 and slot 6 on 540, ending at 622; an eighth would be centred on 720, beyond
            // the reference screen's edge at 640, so more weapons need a second row or a closer
            // spacing.
            const Vector2 at{-540.0f + 180.0f * static_cast<float>(slot), 30};
            Entity& equip = element(name + " Button", p, at, {164, 220});
            ui_.face(equip, kButton);
            equip.addComponentWith<engine::Button>([&](engine::Button& b) {
                b.onClick.push_back({menu_, "EquipedWeaponsFunc", slot});
            });
            Entity& weapon = element(name, equip, {0, 30}, {130, 100});
            engine::Image& thumbnail = image(weapon, Color::white());
            // Lets a press on the picture through to the tile's button beneath it.
            thumbnail.raycastTarget = false;
            thumbnail.sprite = w.picture;
            thumbnail.preserveAspect = true;
            // As large as the tile and with a button of its own. While it is shown it takes the
            // press, so the menu hears UnEquipedWeaponsFunc and not EquipedWeaponsFunc.
            Entity& cover = element("Cover " + name, equip, {0, 0}, {164, 220});
            image(cover, kCover);
            cover.addComponentWith<engine::Button>([&](engine::Button& b) {
                b.onClick.push_back({menu_, "UnEquipedWeaponsFunc", slot});
            });
            // Drawn over the cover, so a weapon not owned still shows its name, and what it is to
            // the player: owned, equipped, or its price.
            engine::Text& title = label(name + " Label", equip, {0, -85}, {160, 40}, name, 22);
            engine::Text& status = label(name + " Status", equip, {0, -40}, {160, 36}, "", 20);
            // Either the tile's face or the cover can lie behind these texts, so both are listed
            // as backgrounds.
            for (engine::Text* t : {&title, &status}) {
                t->entity().addComponentWith<engine::ContrastText>([&](engine::ContrastText& c) {
                    c.backgrounds = {equip.getComponent<engine::Image>(), cover.getComponent<engine::Image>()};
                });
            }
            equip.addComponentWith<WeaponTileStatus>([&](WeaponTileStatus& t) {
                t.cover = &cover;
                t.weapon = name;
                t.status = &status;
                t.lockedText = engine::NumberFormat::integer(w.store.price) + " coins";
            });
            menu_->AllWeapons.push_back(&weapon);
            menu_->EquipeButtons.push_back(&equip);
            menu_->UnEquipeButtons.push_back(&cover);
        }
        button("Back", p, kBottomLeft, "BackFunc", std::string("MainPanelBack"));
        button("Play", p, kBottomRight, "PlayFunc", std::string("VaultPanelPlay"), {240, 72}, kAccent);
    }

    void storePanel() {
        // Clear in the middle: the turntable's model shows through.
        Entity& p = panel("StorePanel", Color::clear());
        menu_->StorePanel = &p;
        label("Store Title", p, {0, 300}, {500, 70}, "Weapon Store", 44);
        // A moment's word when a purchase goes through.
        engine::Text& bought = label("Bought Text", p, {0, -120}, {300, 56}, "Bought!", 40);
        bought.color = kAccent;
        p.addComponentWith<PurchaseNotice>([&](PurchaseNotice& n) { n.text = &bought; });
        coinsText(p, kTopRight);
        // One operation serves the store's three controls by number: 2 steps back, 1 steps forward
        // and 3 buys.
        button("Previous", p, {-290, 0}, "StoreBuyingFunc", 2, {130, 100});
        button("Next", p, {290, 0}, "StoreBuyingFunc", 1, {130, 100});
        menu_->BuyButton = &button("Buy", p, {0, -200}, "StoreBuyingFunc", 3, {260, 80}, kAccent).entity();
        // Lock, WeaponPrices and WeaponInfoValues grow together here in catalogue order, and
        // turntable adds its models in that order too, so one index means the same weapon in each.
        // The locks share one place on the panel and start hidden.
        for (const WeaponEntry& w : WeaponCatalogue::kWeapons) {
            const std::string name(w.name);
            Entity& lock = element("Lock " + name, p, {0, 200}, {420, 70});
            image(lock, kCover);
            lockIcon(lock, {-175, 0}, 54);
            label("Price " + name, lock, {0, 0}, {400, 60},
                  name + ": " + engine::NumberFormat::integer(w.store.price) + " coins", 28);
            lock.setActive(false);
            menu_->Lock.push_back(&lock);
            menu_->WeaponPrices.push_back(w.store.price);
            menu_->WeaponInfoValues.push_back({MainMenuScene::shownDamage(w), w.store.speed, w.store.accuracy});
        }
        using Figure = engine::Handle<engine::Text> MainMenue::*;
        // Pointers to members let one loop create the four figures and store each in its own
        // handle of the menu. The rows run down from y 120 in steps of 60, ending at -60.
        const std::pair<const char*, Figure> figures[] = {
            {"Damage", &MainMenue::Damage},
            {"Speed", &MainMenue::Speed},
            {"Accuracy", &MainMenue::Accuracy},
            {"Magazine", &MainMenue::Magazine},
        };
        float y = 120;
        for (const auto& [name, field] : figures) {
            label(std::string(name) + " Label", p, {440, y}, {160, 44}, name, 26);
            menu_->*field = &label(name, p, {570, y}, {100, 44}, "", 26);
            y -= 60;
        }
        button("Vault", p, kBottomLeft, "VaultFunc");
        button("Back", p, kTopLeft, "BackFunc", std::string("StorePanelBack"));
        button("Settings", p, kOverBanner, "SettingPanelFunc");
        button("Play", p, kBottomRight, "PlayFunc", std::string("StorePanelPlay"), {240, 72}, kAccent);
    }

    void levelPanel() {
        Entity& p = panel("LevelManagerPanel", kBackdrop);
        menu_->LevelManagerPanel = &p;
        label("Levels Title", p, {0, 300}, {500, 70}, "Choose a level", 44);
        coinsText(p, kTopRight);
        constexpr int kColumns = 6;
        for (int level = 0; level < kLevelCount; ++level) {
            const std::string number = engine::NumberFormat::integer(level + 1);
            // Six to a row, filled from the top left. Level 7 falls in column 1 of row 1, at x
            // -300 and y 50. Its tile reads "Level 8", because names and labels count from 1 while
            // the argument and the lists count from 0.
            const Vector2 at{-500.0f + 200.0f * static_cast<float>(level % kColumns),
                             190.0f - 140.0f * static_cast<float>(level / kColumns)};
            Entity& b = element("Level " + number + " Button", p, at, {170, 120});
            ui_.face(b, kButton);
            b.addComponentWith<engine::Button>([&](engine::Button& btn) { btn.onClick.push_back({menu_, "LevelsFunc", level}); });
            // Covers its tile fully and has a button of its own, so while it is shown a press
            // reaches LevelLockFunc and not LevelsFunc.
            Entity& lock = element("Level Lock " + number, b, {0, 0}, {170, 120});
            ui_.face(lock, kLockedLevel);
            lockIcon(lock, {0, 14}, 56);
            // The number is drawn over the lock, so a locked level still reads; a level whose file
            // is faulty says it cannot be played.
            const std::string& fault = levelErrors_[static_cast<size_t>(level)];
            label("Level " + number + " Label", b, {0, -38}, {160, 34},
                  fault.empty() ? "Level " + number : std::string("Unavailable"), 24);
            // Added for faultless levels too, as an empty text, so the list keeps one entry per
            // level and its index stays the level.
            menu_->LevelErrors.push_back(fault);
            lock.addComponentWith<engine::Button>([&](engine::Button& l) {
                l.onClick.push_back({menu_, "LevelLockFunc", {}});
            });
            menu_->LevelLocks.push_back(&lock);
        }
        menu_->PlayButton = &button("Play", p, kBottomRight, "PlayFunc", std::string("LevelManagerPanelPlay"),
                                    {240, 72}, kAccent)
                                 .entity();
        button("Back", p, kBottomLeft, "BackFunc", std::string("VaultPanelBack"));
        button("Store", p, kOverBanner, "StorePanelFunc", 0);
        button("Home", p, kTopLeft, "BackFunc", std::string("LevelManagerBack"));
        button("Settings", p, {-kOverBanner.x, kOverBanner.y}, "SettingPanelFunc");
        // The level the play button starts stands out.
        p.addComponentWith<LevelChoiceHighlight>([&](LevelChoiceHighlight& h) {
            // Runs after the tiles are made and finds them by name. The name must be put together
            // exactly as in the loop above, because the result of find is used straight away.
            for (int level = 0; level < kLevelCount; ++level) {
                const std::string number = engine::NumberFormat::integer(level + 1);
                h.buttons.emplace_back(p.transform().find("Level " + number + " Button")->entity().getComponent<engine::Image>());
            }
            h.normal = kButton;
            h.chosen = kAccent;
        });
    }

    void loadingPanel() {
        Entity& p = panel("LoadingPanel", kBackdrop);
        menu_->LoadingPanel = &p;
        label("Loading Title", p, {0, 80}, {600, 80}, "Loading...", 48);
        // The bar runs from 0 to 1, while the text below it is in percent.
        engine::Slider& bar = slider("Sliderbar", p, {0, -10}, 0, 1);
        bar.interactable = false;
        // Not a control the player moves, but it must read at full strength.
        bar.disabledColor = Color::white();
        menu_->Sliderbar = &bar;
        menu_->LoadingText = &label("LoadingText", p, {0, -80}, {300, 56}, "0 %", 34);
        // Hidden until a load fails.
        engine::Text& error = label("LoadingErrorText", p, {0, -180}, {1100, 110}, "", 24);
        error.entity().setActive(false);
        menu_->LoadingErrorText = &error;
        menu_->LoadingBackButton =
            &button("Back", p, {0, -290}, "LoadingBackFunc", {}, {240, 72}, kAccent).entity();
        menu_->LoadingBackButton->setActive(false);
    }

    // Makes a dimmed full-screen panel with a message box and returns the box, not the panel,
    // because callers hang their buttons on it. To get the panel that is shown and hidden, they go
    // through the box's parent, so the box must stay the panel's direct child.
    Entity& dialog(const std::string& name, const std::string& message) {
        Entity& p = panel(name, kDim);
        Entity& box = element(name + " Box", p, {0, 0}, {680, 360});
        ui_.box(box);
        label(name + " Message", box, {0, 70}, {620, 120}, message, 32);
        return box;
    }

    void unEquipedPanel() {
        Entity& box = dialog("UnEquipedPanel", "This weapon is locked. Buy it in the store.");
        menu_->UnEquipedPanel = &box.transform().parent()->entity();
        button("Store", box, {-150, -100}, "StoreUnEquipedPanelFunc", {}, {240, 72}, kAccent);
        button("Back", box, {150, -100}, "BackFunc", std::string("UnEquipedPanelBack"));
    }

    void notEnoughCoinsPanel() {
        Entity& box = dialog("DonotEnoughCoinsPanel", "Not enough coins.");
        menu_->DonotEnoughCoinsPanel = &box.transform().parent()->entity();
        button("Free Coins", box, {-150, -100}, "ShowVantorVideoAsRewarded", {}, {240, 72}, kAccent);
        button("Back", box, {150, -100}, "BackFunc", std::string("DonotEnoughCoinsPanelBack"));
    }

    void settingPanel() {
        Entity& p = panel("SettingPanel", kDim);
        menu_->SettingPanel = &p;
        Entity& box = element("Settings Box", p, {0, 0}, {760, 560});
        ui_.box(box);
        label("Settings Title", box, {0, 230}, {400, 60}, "Settings", 40);
        using SliderField = engine::Handle<engine::Slider> MainMenue::*;
        struct Row {
            const char* name;
            SliderField field;
            float max;
        };
        // Volumes run 0..1; sensitivity 0..10 around its default of 4.
        const Row rows[] = {
            {"Music", &MainMenue::MusicSlider, 1},
            {"Sound", &MainMenue::SoundSlider, 1},
            {"Sensitivity", &MainMenue::SensitivitySlider, 10},
        };
        // The three sliders take y 160, 90 and 20. The loop leaves y at -50, which is the row the
        // two toggles share.
        float y = 160;
        for (const Row& row : rows) {
            label(std::string(row.name) + " Label", box, {-240, y}, {220, 44}, row.name, 28);
            menu_->*row.field = &slider(std::string(row.name) + "Slider", box, {90, y}, 0, row.max);
            y -= 70;
        }
        label("Automatic Firing Label", box, {-240, y}, {220, 44}, "Auto fire", 28);
        engine::Toggle& automatic = ui_.toggle("AutomaticFiringToggle", box, {{-60, y}, kCentre, {56, 56}});
        automatic.onValueChanged.push_back({menu_, "AutomaticFiringToggleFunc", {}});
        menu_->AutomaticFiringToggle = &automatic;
        tiltAimingRow(box, y);
        button("Default", box, {-250, -220}, "DefaultSliderValues", {}, {220, 68});
        button("Reset", box, {0, -220}, "ResetFunc", {}, {220, 68});
        button("Back", box, {250, -220}, "BackFunc", std::string("SettingPanelBack"), {220, 68});
    }

    // Beside the automatic firing on its row: aiming by tilting the phone, off unless chosen.
    void tiltAimingRow(Entity& box, float y) {
        label("Tilt Aiming Label", box, {130, y}, {220, 44}, "Tilt aim", 28);
        engine::Toggle& toggle = ui_.toggle("TiltAimingToggle", box, {{300, y}, kCentre, {56, 56}});
        Entity& toggleEntity = toggle.entity();
        // The component is made before the callback that points to it. The toggle reports to this
        // setting and not to the menu, so tilt aiming needs no member in MainMenue.
        auto& setting = toggleEntity.addComponentWith<TiltAimingSetting>([&](TiltAimingSetting& s) { s.toggle = &toggle; });
        toggle.onValueChanged.push_back({&setting, "TiltAimingToggleFunc", {}});
    }

    // The quality step's button, on a row of its own under the toggles.
    void qualityControl() {
        // Finds the box by the name settingPanel gave it. If that name changes, the function
        // returns here and the menu has no quality button.
        engine::Transform* box = menu_->SettingPanel->transform().find("Settings Box");
        if (!box) return;
        // Spans y -97 to -153, between the toggles, which end at -78, and the bottom buttons,
        // which begin at -186.
        Entity& e = element("Quality Button", box->entity(), {0, -125}, {300, 56});
        ui_.face(e, kButton);
        engine::Text& text = label("Quality Label", e, {0, 0}, {300, 56}, "Quality", 26);
        // Comes before the button, whose click needs this component as its target.
        auto& quality = e.addComponentWith<QualityButton>([&](QualityButton& q) { q.label = &text; });
        e.addComponentWith<engine::Button>(
            [&](engine::Button& b) { b.onClick.push_back({&quality, "NextQuality", {}}); });
    }

    void quitPanel() {
        Entity& box = dialog("QuitPanel", "Do you want to quit?");
        menu_->QuitPanel = &box.transform().parent()->entity();
        button("Yes", box, {-150, -100}, "QuitFunc", 3);
        button("No", box, {150, -100}, "QuitFunc", 2, {240, 72}, kAccent);
    }

    void networkErrorPanel() {
        Entity& box = dialog("NetworkError", "No internet connection. Connect and try again.");
        menu_->NetworkError = &box.transform().parent()->entity();
        button("OK", box, {0, -100}, "OkNetworkErroFunc", {}, {240, 72}, kAccent);
    }

    // The store's display: one model per weapon, only the first shown until the store turns.
    void turntable() {
        Entity& display = rt_.createEntity("WeaponDisplay");
        display.transform().setPosition({0, 1.2f, 2.5f});
        for (const WeaponEntry& w : WeaponCatalogue::kWeapons) {
            Entity& model = rt_.createEntity(std::string(w.name), &display.transform());
            model.addComponent<WeaponsRotation>();
            if (settings_.dressWeaponModel) settings_.dressWeaponModel(model);
            // The list is still empty for the first model alone, so that one stays active and the
            // rest are hidden. Adding the model to the list before this line would hide the first
            // as well.
            model.setActive(menu_->WeaponsArray.empty());
            menu_->WeaponsArray.push_back(&model);
        }
    }

    Runtime& rt_;
    UiBuilder ui_;
    // These three refer to data owned by whoever runs the build; the builder is meant to live for
    // a single build() call.
    const MainMenuScene::Settings& settings_;
    const MenuSounds& sounds_;
    const GameplayScene::LevelErrors& levelErrors_;
    MainMenue* menu_ = nullptr;
    Entity* canvas_ = nullptr;
};

}  // namespace

engine::SceneBuilder MainMenuScene::builder(Settings settings) {
    // Both steps share one constant copy of the settings. It lives as long as either function
    // does, so the references that MenuBuilder takes stay valid through the build.
    auto shared = std::make_shared<const Settings>(std::move(settings));
    return {
        std::string(kName),
        [shared](engine::ProgressSink progress) { return std::any(prepareMenu(*shared, progress)); },
        [shared](Runtime& rt, std::any& prepared) {
            // The pointer form of any_cast gives null, not an exception, when the value holds
            // something else.
            const auto* ready = std::any_cast<MenuPrepared>(&prepared);
            // The conditional yields a temporary MenuPrepared, a copy of the ready one or a fresh
            // one, and the builder keeps references into it. The temporary lives to the end of
            // this statement, so build() has to be called in the same expression; a named builder
            // used on the next line would hold dangling references.
            MenuBuilder(rt, *shared, ready ? *ready : prepareMenu(*shared, {})).build();
        },
    };
}
