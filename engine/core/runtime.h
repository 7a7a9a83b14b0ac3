#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/component_index.h"
#include "engine/core/components_of_type.h"
#include "engine/core/entity.h"
#include "engine/core/load_pacer.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/scene_builder.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/task_queue.h"
#include "engine/core/time.h"

namespace engine {

/// Owns every entity, the clock, the scheduler, the systems and the build list, and runs the
/// frame: input -> posted tasks -> fixed steps (components, then systems) -> frame hooks ->
/// systems' frame -> due calls and routines -> late frame hooks -> render -> end of frame
/// (pending destroys, then a requested scene change). Game thread only, except post().
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;

    // --- frame --------------------------------------------------------------------------
    /// Runs one frame of the given unscaled length in seconds (cut to maximumDeltaTime).
    void step(float unscaledSeconds);
    /// Runs frames of a fixed length until `seconds` of unscaled time have passed: the whole
    /// frames that fit, and one more for a remainder (none for 0 or less, or a frame of 0).
    void run(float seconds, float frameSeconds = 1.0f / 60.0f);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// Sets the time scale (clamped at 0 from below).
    void setTimeScale(float s);
    Scheduler& scheduler() { return scheduler_; }
    /// The run's one random generator; seeded with 1 until reseeded.
    Random& random() { return random_; }
    TaskQueue& tasks() { return tasks_; }
    /// Thread-safe: runs task on the game thread at the next frame's task phase.
    void post(std::function<void()> task) { tasks_.post(std::move(task)); }

    // --- entities -----------------------------------------------------------------------
    /// Creates an active entity at the root with an identity transform.
    Entity& createEntity(const std::string& name, Transform* parent = nullptr);
    /// Deep-copies an entity with its children and components under parent at a world pose;
    /// the copies wake as new objects.
    Entity& instantiate(const Entity& original, Transform* parent, Vector3 position, Quaternion rotation);
    Entity& instantiate(const Entity& original);
    /// Marks for destruction at the end of this frame, or after delaySeconds of scaled time.
    void destroy(Entity& entity, float delaySeconds = 0);
    void destroy(Component& component, float delaySeconds = 0);
    /// The entity and its children survive scene loads (applies to its root).
    void keepAcrossLoads(Entity& entity);
    bool isKeptAcrossLoads(const Entity& entity) const;

    /// Defers wakes while it lives; when the outermost batch ends, every deferred component
    /// wakes and enables in creation order. Scene builds run in one.
    class WakeBatch {
      public:
        explicit WakeBatch(Runtime& r) : runtime_(r) { ++runtime_.wakeBatchDepth_; }
        ~WakeBatch();
        WakeBatch(const WakeBatch&) = delete;

      private:
        Runtime& runtime_;
    };

    // --- lookups ------------------------------------------------------------------------
    /// First active entity of that name in creation order, or nullptr. A path "a/b" starts at
    /// a root named a.
    Entity* find(const std::string& name) const;
    /// First active entity with the tag in creation order, or nullptr.
    Entity* findWithTag(const std::string& tag) const;
    std::vector<Entity*> findAllWithTag(const std::string& tag) const;
    /// The live components of type T (or derived from it), kept current by the runtime: a visit
    /// costs the number of such components, never a search of the scene. Valid for the
    /// runtime's life; the first ask for a type builds its list in one pass.
    template <class T>
        requires std::is_base_of_v<Component, T>
    ComponentsOfType<T> objectsOfType() const {
        return ComponentsOfType<T>(componentIndex_.list(
            typeQueryId<T>(), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            entities_));
    }
    /// First component of type T on an active entity (or any entity with includeInactive) in
    /// creation order, or nullptr.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        return objectsOfType<T>().first(includeInactive);
    }
    /// Every component of type T on active entities (or all entities with includeInactive), in
    /// creation order. One allocation for the answer; objectsOfType visits without any.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        objectsOfType<T>().forEach([&out](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }

    // --- systems ------------------------------------------------------------------------
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systemsByType_[std::type_index(typeid(T))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    /// The system of that type, or nullptr.
    template <class T>
    T* getSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- scenes -------------------------------------------------------------------------
    /// Appends to the build list; the index is its position.
    void addScene(SceneBuilder builder);
    size_t sceneCount() const { return buildList_.size(); }
    /// Index of the scene of that name, or -1.
    int sceneIndex(const std::string& name) const;
    /// Does the scene's heavy work now and replaces the scene at the end of this frame. An
    /// unknown index or name, or heavy work that throws, logs an error, returns false and changes
    /// nothing.
    bool loadScene(int index);
    bool loadScene(const std::string& name);
    /// Starts the heavy work on a worker thread now; the scene replaces the old one at the end
    /// of the first frame after that work is done (and activation is allowed). If the work
    /// throws, the operation is failed with the reason and the old scene stays.
    std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    /// With true, an asynchronous load waits for its work at the end of the frame that started
    /// it and takes over there, so the frame a scene arrives in never depends on the worker's
    /// speed (recorded and replayed runs). Progress then jumps from 0 to done.
    void setLoadsWaitForWork(bool wait) { loadsWaitForWork_ = wait; }
    /// With false, no worker thread is started (a browser page without threads): an
    /// asynchronous load's heavy work runs on the game thread at the end of the frame after the
    /// one that started it, so that frame still draws (the loading bar at 0); when loads wait
    /// for their work, at the end of the starting frame, exactly as a worker that is joined there.
    void setWorkerThreads(bool on) { workerThreads_ = on; }
    /// With true, an asynchronous load's worker waits at every progress step it reports until
    /// a whole frame has run with it (LoadPacer), so a loading bar shows each step whatever the
    /// machine's speed (pictures of a load). Loads started later take it.
    void setLoadsShowEveryStep(bool show) { loadsShowEveryStep_ = show; }
    /// Builds the scene at once, outside any frame (start-up and tests); false as loadScene.
    bool loadSceneNow(int index);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;

  private:
    friend class Entity;
    friend class Component;

    struct PendingLoad {
        int index = -1;
        std::shared_ptr<AsyncOperation> operation;
        std::shared_ptr<std::any> prepared;
        std::shared_ptr<std::atomic<bool>> ready;
        std::shared_ptr<LoadPacer> pacer;
        std::thread worker;
        /// The work to run on the game thread, and the frame that started it (no worker threads).
        std::function<void()> onGameThread;
        uint64_t startFrame = 0;
        /// Lets a paced worker through and waits for it.
        void join() {
            if (pacer) pacer->release();
            if (worker.joinable()) worker.join();
        }
    };

    using EntitiesByKey = std::unordered_map<std::string, OrderedSlots<Entity>>;

    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    void entityRenamed(Entity& e, const std::string& oldName);
    void entityRetagged(Entity& e, const std::string& oldTag);
    static void unindex(EntitiesByKey& index, const std::string& key, const Entity& e);
    static Entity* firstActive(const EntitiesByKey& index, const std::string& key, bool rootsOnly = false);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void runStarts();
    template <class Hook>
    void runHooks(std::vector<Component*>& list, Hook hook);
    void endOfFrame();
    void sweepDestroyed();
    void markForDestroy(Entity& e);
    void destroyNow(std::vector<Entity*> roots);
    void applySceneChange();
    void buildScene(int index, std::any& prepared);
    Entity& cloneTree(const Entity& original, Transform* parent);
    void startLoad(int index, bool async, std::shared_ptr<AsyncOperation> op);

    Time time_;
    Scheduler scheduler_;
    Random random_{1};
    TaskQueue tasks_;
    std::vector<std::unique_ptr<Entity>> entities_;
    uint64_t nextCreationOrder_ = 0;
    uint64_t nextComponentOrder_ = 0;
    // Built lazily by const lookups, so mutable; the game thread alone touches it.
    mutable ComponentIndex componentIndex_;
    EntitiesByKey entitiesByName_, entitiesByTag_;
    std::vector<Component*> fixedList_, frameList_, lateList_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> deferredWakes_;
    int wakeBatchDepth_ = 0;
    std::vector<Entity*> destroyQueue_;
    std::vector<std::pair<std::shared_ptr<ObjectControl>, Component*>> componentDestroyQueue_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;
    std::vector<SceneBuilder> buildList_;
    std::optional<PendingLoad> pendingLoad_;
    int activeScene_ = -1;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool loadsWaitForWork_ = false;
    bool workerThreads_ = true;
    bool loadsShowEveryStep_ = false;
};

}  // namespace engine
