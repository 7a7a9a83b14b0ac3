#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AdBackend;

/// How a shown video ended, as the service reports it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// Options of one show. The callback runs on the game thread with the result and an id of
/// that view (a service that reports a view again sends the same id).
struct ShowOptions {
    std::function<void(ShowResult, std::uint64_t completionId)> resultCallback;
    /// The placement pays for a finished video: its countdown says so.
    bool rewarded = false;
};

/// The video-ad service stand-in: one stock of videos for every placement, filled once the
/// service is initialised and again after each show. Game thread only.
class VideoAdService {
  public:
    explicit VideoAdService(std::weak_ptr<AdBackend> backend);

    /// Whether this device can play the service's videos (from the simulation settings).
    bool isSupported() const;
    /// Starts the service; the default placement loads after the simulated delay. Unsupported
    /// devices and a second call do nothing.
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    /// A video of the default placement is ready.
    bool isReady() const { return ready_; }
    /// Plays a video on the placement ("" is the default one) as a countdown overlay; the
    /// callback gets its result. Not ready, or another ad showing: Failed at once.
    void show(const std::string& placementId, ShowOptions options);
    /// Every placement shown, in order.
    const std::vector<std::string>& shownPlacements() const { return shown_; }

  private:
    void loadDefaultPlacement();
    void report(const ShowOptions& options, ShowResult result);

    std::weak_ptr<AdBackend> backend_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    bool ready_ = false;
    std::vector<std::string> shown_;
};

}  // namespace engine
