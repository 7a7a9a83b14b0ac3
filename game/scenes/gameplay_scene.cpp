/*
 * Prepares and builds the gameplay scene in two stages. prepare reads the levels, map, navmesh and
 * sounds without using a Runtime, so it can run off the game thread; build then creates the
 * entities from that result. builder ties the two together and passes the result through a
 * std::any. Faulty level files are tolerated in both: prepare gives up only when no level was
 * read, and build switches to an available one.
 */
#include "game/scenes/gameplay_scene.h"

#include "game/scenes/gameplay_scene_internal.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "framework/npc/npc_registry.h"
#include "game/ads/ads_manager.h"
#include "game/audio/sound_library.h"
#include "game/data/selected_level.h"
#include "game/device/handheld_play.h"
#include "game/level/extra_work.h"
#include "game/level/time_script.h"
#include "game/map/map_data_loader.h"
#include "game/menu/quality_button.h"
#include "game/npc/ai.h"
#include "game/player/fps_player.h"
#include "game/scenes/level_data_loader.h"
#include "game/scenes/player_rig.h"
#include "game/weapons/weapon_behavior.h"

using engine::Entity;
using engine::Runtime;
using engine::Vector2;
using engine::Vector3;

namespace {

using namespace gameplay;

/// The first headshot of the level takes the level's head marker away.
void wireHeadMarker(const Built& b, Entity& level) {
    // Only direct children are searched, and the first one tagged "Head" is taken. A level without
    // one sets null on the weapons.
    Entity* marker = nullptr;
    for (engine::Transform* child : level.transform().children()) {
        if (child->entity().compareTag("Head")) {
            marker = &child->entity();
            break;
        }
    }
    for (WeaponBehavior* w : weaponsOf(b)) w->HEAD = marker;
}

/// The chosen level, or the nearest one whose file was read when its own was faulty (a stale
/// choice, or the next-level button walking into it), saved as the choice before anything wakes.
int playableLevel(const GameplayScene::Prepared& prepared) {
    const int chosen = SelectedLevel::mendStored();
    // The search goes forward before back: with 4 faulty and 3 and 5 both read, a choice of 4
    // becomes 5. The max turns -1, no level read, into 0; prepare throws in that case.
    const int level = std::max(GameplayScene::firstAvailable(prepared.levels, chosen), 0);
    if (level != chosen) {
        engine::Log::warning("level " + std::to_string(chosen) + " is unavailable (its file is faulty): level " +
                             std::to_string(level) + " is played instead");
        engine::Prefs::setInt("SelectLevel", level);
    }
    return level;
}

// The order follows who needs whose address: the rig before ExtraWork, the HUD and the panels,
// which are given pointers from it; the panels before the toggles and the quality button, which
// hang from the settings panel; the levels before the head marker, which is looked up among the
// chosen level's children.
void build(Runtime& rt, const GameplayScene::Prepared& prepared, const GameplayScene::Settings& settings) {
    const int level = playableLevel(prepared);
    AdsManager::Create(rt, settings.ads);
    buildMap(rt, *prepared.map);
    if (auto* nav = rt.getSystem<engine::NavWorld>()) nav->setNavMesh(prepared.navMesh);
    Built b;
    b.rig = PlayerRig::build(rt, startOf(prepared, level));
    // The look reads its starting heading from the pivot when it wakes.
    b.rig.cameraParent->transform().setEulerAngles({0, openingYaw(prepared, level), 0});
    b.scriptManager = &rt.createEntity("ScriptManager");
    b.scriptManager->setTag("ScriptManager");
    b.extraWork = &b.scriptManager->addComponentWith<ExtraWork>([&](ExtraWork& w) {
        w.player = b.rig.player;
        w.FPSPlayerInstance = b.rig.fps;
    });
    b.timeScript = &b.scriptManager->addComponent<TimeScript>();
    rt.createEntity("NPC Manager").addComponent<fw::NPCRegistry>();
    buildAudio(rt, *b.rig.fps, *b.extraWork, prepared.clips);
    Entity& hud = rt.createEntity("HUD Canvas");
    hud.addComponent<engine::Canvas>();
    buildHud(rt, hud, b, settings);
    buildWeaponControls(rt, hud, b);
    keepTopClearOfBanners(rt, hud);
    Entity& panels = rt.createEntity("Panels Canvas");
    panels.addComponentWith<engine::Canvas>([](engine::Canvas& c) { c.sortingOrder = 10; });
    buildPanels(rt, panels, b, level);
    buildAutomaticFiringToggle(rt, *b.rig.fps);
    buildHandheldPlay(rt, *b.rig.fps, b.rig);
    buildVault(rt, panels, *b.rig.fps);
    buildQualityButton(rt, *b.rig.fps);
    buildLevels(rt, prepared, *b.extraWork);
    if (settings.npcGizmos) {
        for (AI* npc : rt.findObjectsOfType<AI>(true)) npc->drawDebugGizmos = true;
    }
    wireHeadMarker(b, *b.extraWork->levels[static_cast<size_t>(level)]);
    if (settings.dress) settings.dress(rt, *prepared.map);
}

}  // namespace

GameplayScene::Levels GameplayScene::readLevels(const std::string& folder, LevelErrors* errors,
                                               const engine::ProgressSink& eachFile) {
    const std::filesystem::path dir =
        folder.empty() ? LevelDataLoader::assetFolder() : std::filesystem::path(folder);
    Levels levels;
    for (int i = 0; i < kLevelCount; ++i) {
        // A file that fails leaves its own slot empty and the loop goes on, so index i keeps
        // meaning level i.
        LevelLoadResult r = LevelDataLoader::load(LevelDataLoader::fileFor(dir, i), i);
        if (!r.level) engine::Log::error(r.error);
        if (errors) (*errors)[static_cast<size_t>(i)] = r.error;
        levels[static_cast<size_t>(i)] = std::move(r.level);
        if (eachFile) eachFile(static_cast<float>(i + 1) / static_cast<float>(kLevelCount));
    }
    return levels;
}

// `chosen` must lie between 0 and kLevelCount, as the array is indexed unchecked. With only 2 and
// 7 read, a choice of 5 gives 7, and a choice of 8 falls back to 7.
int GameplayScene::firstAvailable(const Levels& levels, int chosen) {
    for (int i = chosen; i < kLevelCount; ++i) {
        if (levels[static_cast<size_t>(i)]) return i;
    }
    for (int i = chosen - 1; i >= 0; --i) {
        if (levels[static_cast<size_t>(i)]) return i;
    }
    return -1;
}

namespace {

/// The steps of the scene's preparation and the share of the bar each one fills, in order:
/// measured on a debug build (levels 60 ms, map 85 ms, navmesh 225 ms, sounds 10 ms).
enum class Step { Levels, Map, NavMesh, Clips };
struct StepShare {
    Step step;
    float share;
};
// The shares add up to 1 and stand in the order prepare runs the steps; the bar needs both to rise
// steadily and end full. The navmesh's 225 of 380 ms is about 0.59, hence 0.6.
constexpr StepShare kSteps[] = {
    {Step::Levels, 0.15f}, {Step::Map, 0.22f}, {Step::NavMesh, 0.6f}, {Step::Clips, 0.03f}};

/// Turns each step's own progress (0..1) into the whole preparation's.
class StepProgress {
  public:
    explicit StepProgress(engine::ProgressSink sink) : sink_(std::move(sink)) {}
    // Adds the shares of the earlier steps to this one's part: the navmesh half done gives 0.15 +
    // 0.22 + 0.6 * 0.5 = 0.67. Without a sink it does nothing.
    void report(Step step, float done) const {
        if (!sink_) return;
        float before = 0;
        for (const StepShare& s : kSteps) {
            if (s.step == step) {
                sink_(before + s.share * std::clamp(done, 0.0f, 1.0f));
                return;
            }
            before += s.share;
        }
    }
    // The returned sink holds `this`, so it must not be called once the StepProgress is gone;
    // prepare uses it only during readLevels.
    engine::ProgressSink of(Step step) const {
        return [this, step](float done) { report(step, done); };
    }

  private:
    engine::ProgressSink sink_;
};

}  // namespace

GameplayScene::Clips GameplayScene::loadClips() {
    const std::shared_ptr<const SoundLibrary> library = SoundLibrary::shared();
    return {library->clip("Level Music"), library->clip("Button Click")};
}

GameplayScene::Prepared GameplayScene::prepare(const Settings& settings, const engine::ProgressSink& progress) {
    const StepProgress steps(progress);
    Prepared p;
    // When no level was read, entry 0 holds a fault like the rest, so it can serve as the
    // exception's message.
    LevelErrors errors;
    p.levels = readLevels(settings.levelFolder, &errors, steps.of(Step::Levels));
    // A faulty file takes only its own level out (the level select marks it); with none left
    // there is nothing to play, and the loading screen shows why.
    if (firstAvailable(p.levels, 0) < 0) throw std::runtime_error(errors[0]);
    std::string error;
    p.map = GameMap::shared(settings.mapFile.empty() ? MapDataLoader::defaultFile() : settings.mapFile, error);
    // The open field is put in place before the navmesh is asked for, so the mesh is made for the
    // map in use and build can dereference the map.
    if (!p.map) {
        engine::Log::error(error + "; the hunt goes on in an open field");
        p.map = GameMap::openField();
    }
    steps.report(Step::Map, 1);
    p.navMesh = MapNavMesh::shared(p.map, settings.navMesh);
    steps.report(Step::NavMesh, 1);
    p.clips = loadClips();
    steps.report(Step::Clips, 1);
    return p;
}

engine::SceneBuilder GameplayScene::builder(Settings settings) {
    // Both closures hold their own copy of the settings, as they run after this function has
    // returned. std::any accepts only copyable types, so Prepared must stay copyable.
    return {"Gameplay", [settings](engine::ProgressSink progress) { return std::any(prepare(settings, progress)); },
            [settings](Runtime& rt, std::any& prepared) {
                // The pointer form of any_cast gives null instead of throwing when the value is
                // absent or of another type; the scene is then prepared on the spot, without
                // progress.
                auto* ready = std::any_cast<Prepared>(&prepared);
                build(rt, ready ? *ready : prepare(settings), settings);
            }};
}
