#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/data/coin_balance.h"
#include "game/data/level_catalogue.h"

/// The main menu: every panel of the menu scene and the moves between them, the coin balance,
/// the weapon store and the vault, the level selection and the loading screen, the settings and
/// the progress reset. The scene sets every field; everything that outlives a visit is in the
/// preference store. Game thread only.
///
/// The menu's own start-up, navigation and links are in main_menue.cpp; the store and vault in
/// main_menue_store.cpp, the levels and loading in main_menue_levels.cpp, the settings and reset
/// in main_menue_settings.cpp.
class MainMenue : public engine::Behavior {
  public:
    template <class T>
    using Ref = engine::Handle<T>;
    using Object = Ref<engine::Entity>;

    /// The level number of the running level, for the level timer; set by the level set-up.
    /// Process-wide, 1 until first written.
    static inline int LevelNo = kMenuLevelNoBeforeStart;

    // --- panels (shown means active) -----------------------------------------------------
    Object MainPanel, VaultPanel, StorePanel, UnEquipedPanel, DonotEnoughCoinsPanel, LevelManagerPanel,
        LoadingPanel, SettingPanel, QuitPanel, NetworkError;

    // --- balance, sound, navigation ------------------------------------------------------
    /// The balance as the menu holds it; saved under "PlayerCoins".
    int Coins = 200;
    /// Every text that shows the balance.
    std::vector<Ref<engine::Text>> CoinsText;
    /// 0: the music source, 1: the effects source.
    std::vector<Ref<engine::AudioSource>> SoundMusicAudioSource;
    /// 0: the menu music, played once at start; 1: the click.
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundMusicAudioClip;
    /// The play button of the level selection.
    Object PlayButton;
    /// A countdown kept under "DelayTime"; nothing depends on it.
    float delayInVantorRewarded = 0;
    /// The game's store page, the maker's developer page (web or store-page addresses).
    std::string storePageAddress;
    std::string developerPageAddress;

    // --- store and vault, by weapon slot (seven entries each) ----------------------------
    std::vector<Object> AllWeapons;
    std::vector<Object> EquipeButtons;
    std::vector<Object> UnEquipeButtons;
    /// The store's turntable models, named by weapon; each carries a WeaponsRotation.
    std::vector<Object> WeaponsArray;
    std::vector<Object> Lock;
    std::vector<int> WeaponPrices;
    /// x damage, y speed, z accuracy, as the store shows them.
    std::vector<engine::Vector3> WeaponInfoValues;
    int WeaponIndex = 0;
    Ref<engine::Text> Damage, Speed, Accuracy, Magazine;
    Object BuyButton;
    /// Equip button colours (channels above 1 are drawn clamped).
    static constexpr engine::Color kEquipNormal{255, 255, 255, 1};
    static constexpr engine::Color kEquipHighlight{0, 230, 255, 1};

    // --- levels and loading --------------------------------------------------------------
    /// The lock cover over each level's button, by level index.
    std::vector<Object> LevelLocks;
    /// Per level, why its file cannot be played; empty for a level that can.
    std::vector<std::string> LevelErrors;
    Ref<engine::Slider> Sliderbar;
    Ref<engine::Text> LoadingText;
    /// Shown on the loading screen, hidden until a load fails: why, and the way back.
    Ref<engine::Text> LoadingErrorText;
    Object LoadingBackButton;

    // --- settings ------------------------------------------------------------------------
    Ref<engine::Slider> MusicSlider, SoundSlider, SensitivitySlider;
    Ref<engine::Toggle> AutomaticFiringToggle;

    /// The live menu component, or nullptr (one destroyed with its scene counts as none).
    static MainMenue* instance();

    static void describe(engine::OperationTable& ops);
    void onWake() override;
    void onStart() override;
    void onFrame() override;

    // --- navigation, quitting, links, coins ----------------------------------------------
    void PlayFunc(std::string Index);
    void BackFunc(std::string Index);
    /// 1 shows the quit panel, 2 closes it, 3 ends the application; the balance is saved first.
    void QuitFunc(int q);
    void RateUsFunc();
    void MoreGamesFunc();
    void AdvertismentButton(std::string URL);
    void ShowVantorVideoAsRewarded();
    void OkNetworkErroFunc();
    /// Shows and saves the balance.
    void CoinsTextFunc();

    // --- store and vault -----------------------------------------------------------------
    /// 1 next model, 2 previous model, 3 buy the model on display.
    void StoreBuyingFunc(int Index);
    void WeaponBuyFunc();
    void EquipedWeaponsFunc(int Index);
    void UnEquipedWeaponsFunc(int Index);
    void StoreUnEquipedPanelFunc();
    /// 1 from the main panel, 0 from the level selection.
    void StorePanelFunc(int Index);
    void VaultFunc();
    void DefaulPlayerWeapon();
    void WeaponsInHand();

    // --- levels and loading --------------------------------------------------------------
    void LevelsFunc(int level);
    void LevelLockFunc();
    void OnLevelUnLock();
    /// Loads the scene of that build index in the background while the loading screen follows;
    /// a load that fails leaves the menu showing why, with the way back.
    engine::Routine AsynchronousLoad(int scene);
    /// The load the loading screen follows; none before one starts.
    std::shared_ptr<engine::AsyncOperation> loading;
    /// The loading screen's back button after a failed load: back to the level selection.
    void LoadingBackFunc();

    // --- settings and reset --------------------------------------------------------------
    void SettingPanelFunc();
    void DefaultSliderValues();
    void AutomaticFiringToggleFunc();
    void ResetFunc();

  private:
    static engine::Handle<MainMenue> instance_;
    /// Keeps `Coins` and its texts on the balance when a payment arrives from elsewhere.
    CoinBalance::Holder coinHolder_;

    void click();
    void openAddress(const std::string& address);
    static bool shown(const Object& panel);
    static void show(const Object& panel, bool on);

    // store helpers
    int modelCount() const { return static_cast<int>(WeaponsArray.size()); }
    void setModelBought(int slot);
    void ownershipPass();
    void weaponInformation(int slot);
    void storeStep(int Index);
    void buyOnDisplay();
    void storeDisplayRefresh();

    // level helpers
    void startUpLockPass();
    void openEveryLevelOnceFarEnough();
    void startLevel();
    void showLoadingProgress(float progress);
    void showLoadingError(const std::string& error);

    // settings helpers
    void settingsPass();
    void applyAndSaveSettings();
    void setMusicAndSound(float music, float sound);
};
