#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/ads/ad_simulation_settings.h"
#include "game/ads/admob_script.h"
#include "game/ads/banner_size_and_position.h"

/// The ad configuration: the units and identifiers the ad manager starts the networks with,
/// and what the network stand-ins simulate. Read from a JSON settings file; the command line
/// picks the mode.
struct AdSettings {
    /// sim: the stand-ins fill and play as the settings say; off: nothing ever fills.
    enum class Mode { Sim, Off };

    Mode mode = Mode::Sim;
    bool IsAdmobTestAds = false;
    bool IsVantorTestAds = false;
    BannerSizeAndPosition bannerSizePos = BannerSizeAndPosition::BannerBottomCenter;
    std::string bannerId = AdmobScript::kTestBannerId;
    std::string interstitialId = AdmobScript::kTestInterstitialId;
    std::string admobRewardedVideoId = AdmobScript::kTestRewardedVideoId;
    /// The game's 7-digit identifier at the video-ad service; empty until configured.
    std::string VantorGameId;
    std::string VantorRewardedVideoPlacementId;
    std::string placementId = "rewardedVideo";
    engine::AdSimulationSettings simulation = engine::AdSimulationSettings::simulated();

    /// The settings in the file over the defaults. A missing or unreadable file, bad JSON, or a
    /// field of the wrong kind or range logs an error naming the file and the field; the
    /// default stays in its place and the rest is still read.
    static AdSettings load(const std::filesystem::path& file);
    /// As load, from text; fileName only names the source in errors.
    static AdSettings parse(std::string_view text, const std::string& fileName);
    /// "sim" or "off".
    static std::optional<Mode> modeNamed(std::string_view name);

    /// What the stand-ins simulate in this mode.
    engine::AdSimulationSettings effectiveSimulation() const;
};
