/*
 * Drives the engine frame by frame and moves components and entities from creation to release. A
 * component is registered, woken, enabled and then queued for its start, and only started ones
 * receive frame hooks. Destruction runs the other way: requests are queued during the frame, and
 * the sweep at its end calls the last hooks, clears the lists and frees the objects. A scene load
 * passes through one pending slot that is filled by the load calls and emptied at the end of a
 * frame. Raw pointers sit in several lists, so an object must leave them before its memory goes.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// time_ is declared before scheduler_ in the class, so the clock is already constructed when the
// scheduler receives it.
Runtime::Runtime() : scheduler_(time_) {}

Runtime::~Runtime() {
    // A std::thread destroyed while joinable ends the program, so the worker is waited for first;
    // join() also releases a paced worker, which would otherwise keep waiting for frames.
    if (pendingLoad_) pendingLoad_->join();
    std::vector<Entity*> roots;
    for (auto& e : entities_) {
        // Roots are enough, as destroyNow gathers the children itself.
        if (!e->transform().parent()) roots.push_back(e.get());
    }
    destroyNow(roots);
}

// --- frame ---------------------------------------------------------------------------------

void Runtime::setTimeScale(float s) {
    time_.timeScale = std::max(0.0f, s);
}

void Runtime::step(float unscaledSeconds) {
    inFrame_ = true;
    // A negative length counts as 0, and a long stall is cut, which also bounds the fixed steps
    // this frame can add.
    float unscaled = std::clamp(unscaledSeconds, 0.0f, time_.maximumDeltaTime);
    time_.frameCount++;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    // Moves a fifth of the way towards the new value: from 0.010 with a frame of 0.020 it becomes
    // 0.012. The first frame has no history and takes its own length.
    time_.smoothDeltaTime = time_.frameCount == 1
                                ? time_.deltaTime
                                : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;

    for (auto& s : systems_) s->onInput(*this);
    tasks_.drain();
    // Components made by input or posted tasks start here and so get this frame's hooks. Those
    // made later in frame hooks wait for the next call, since runHooks skips whatever has not
    // started.
    runStarts();

    fixedAccumulator_ += time_.deltaTime;
    float frameDelta = time_.deltaTime;
    // With steps of 0.02 and a frame of 0.05, two steps run and 0.01 carries over. The tolerance
    // lets a sum that rounding left a hair short still count as a full step; the tiny negative
    // rest carries over too, so no time is gained. The test for a positive step length keeps a
    // length of 0 from looping for ever.
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // Hooks that read deltaTime see the step length during a fixed step; the frame's own value
        // returns before starts and frame hooks run.
        time_.deltaTime = time_.fixedDeltaTime;
        runHooks(fixedList_, [](Component& c) { c.onFixedStep(); });
        for (auto& s : systems_) s->onFixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        runStarts();
    }

    runHooks(frameList_, [](Component& c) { c.onFrame(); });
    for (auto& s : systems_) s->onFrame(*this);
    scheduler_.runDue();
    runHooks(lateList_, [](Component& c) { c.onLateFrame(); });
    for (auto& s : systems_) s->onRender(*this);
    endOfFrame();
    // Comes after endOfFrame, so a load that was just applied has left the slot and is no longer
    // paced.
    if (pendingLoad_ && pendingLoad_->pacer) pendingLoad_->pacer->frameEnded();
    inFrame_ = false;
}

void Runtime::run(float seconds, float frameSeconds) {
    if (frameSeconds <= 0) return;
    // Counted, not summed: a float sum of frame lengths drifts a frame off over a long run.
    const double frames = std::ceil(static_cast<double>(seconds) / frameSeconds - 1e-4);
    // For 0.05 seconds in frames of 0.02 the quotient 2.5 gives 3 frames. The small subtraction
    // above keeps a quotient such as 60.00001 at 60 instead of 61. Negative seconds give no turn
    // of the loop.
    for (int64_t i = 0; i < static_cast<int64_t>(frames); ++i) step(frameSeconds);
}

template <class Hook>
void Runtime::runHooks(std::vector<Component*>& list, Hook hook) {
    // By index: hooks may create components, which append to the list (and wait for their start).
    for (size_t i = 0; i < list.size(); ++i) {
        // The pointer is copied out because an append during the hook may move the list's storage.
        // The conditions are tested right before each call, so a component disabled by an earlier
        // hook is skipped in the same pass.
        Component* c = list[i];
        if (!c->started_ || c->destroyed_ || !c->enabled_ || !c->entity_->activeInHierarchy_) continue;
        hook(*c);
    }
}

void Runtime::runStarts() {
    // onStart may create components that queue their own start. The swap keeps the batch stable
    // while they are added, and the outer loop starts them within this same call.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            // Cleared before the test, so a component that was disabled while waiting can be
            // queued again by a later activation.
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->onStart();
        }
    }
}

// --- components ----------------------------------------------------------------------------

void Runtime::registerComponent(Component& c) {
    // The number rises with each registration and records creation order.
    c.creationOrder_ = nextComponentOrder_++;
    componentIndex_.add(c);
    // Only the lists for hooks the type declares are joined, so a component without a frame hook
    // costs nothing in that phase.
    const FrameHooks& h = c.type_->hooks;
    if (h.fixedStep) fixedList_.push_back(&c);
    if (h.frame) frameList_.push_back(&c);
    if (h.lateFrame) lateList_.push_back(&c);
    // Inside a batch even a component on an inactive entity is deferred, because its entity may
    // become active before the batch ends; the batch tests that then.
    if (wakeBatchDepth_ > 0) {
        deferredWakes_.push_back(&c);
    } else if (c.entity_->activeInHierarchy_) {
        activateComponent(c);
    }
}

void Runtime::unregisterComponent(Component& c) {
    // Only marks the component and drops it from the index. The frame lists still hold its
    // pointer, so the caller must erase by this flag before freeing it.
    c.destroyed_ = true;
    componentIndex_.remove(c);
}

// Runs wake, enable and the queueing of the start in that order. Each stage has its own flag, so
// calling this again does not repeat a stage already passed.
void Runtime::activateComponent(Component& c) {
    // A component may be deferred twice, once on registration and once on activation; woken_ keeps
    // the second entry from waking it again.
    if (wakeBatchDepth_ > 0 && !c.woken_) {
        deferredWakes_.push_back(&c);
        return;
    }
    if (c.destroyed_) return;
    if (!c.woken_) {
        c.woken_ = true;
        c.onWake();
        // onWake may have deactivated the entity or destroyed the component, in which case neither
        // enable nor start may follow.
        if (!c.entity_->activeInHierarchy_ || c.destroyed_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
    // enabled_ is read again because onEnable may have switched the component off.
    if (!c.started_ && !c.startQueued_ && c.enabled_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Runtime::deactivateComponent(Component& c) {
    // onDisable runs only as the counterpart of an earlier onEnable, and the flag is cleared first
    // so that a nested deactivation does not call it twice.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    scheduler_.stopAll(&c);
}

Runtime::WakeBatch::~WakeBatch() {
    // The depth reaches 0 before the loop, otherwise activateComponent would defer everything
    // again. The list is swapped out, so a batch opened by one of these wakes handles only its own
    // components when it ends.
    if (--runtime_.wakeBatchDepth_ > 0) return;
    std::vector<Component*> batch;
    batch.swap(runtime_.deferredWakes_);
    for (Component* c : batch) {
        if (!c->destroyed_ && c->entity_->activeInHierarchy_) runtime_.activateComponent(*c);
    }
}

// --- entities ------------------------------------------------------------------------------

Entity& Runtime::createEntity(const std::string& name, Transform* parent) {
    auto e = std::make_unique<Entity>(*this, name);
    Entity& ref = *e;
    ref.creationOrder_ = nextCreationOrder_++;
    entitiesByName_[ref.name_].add(ref.creationOrder_, &ref);
    entitiesByTag_[ref.tag_].add(ref.creationOrder_, &ref);
    // Moving the unique_ptr does not move the entity, so ref and the pointers in both indexes stay
    // valid, also when entities_ grows.
    entities_.push_back(std::move(e));
    if (parent) ref.transform().setParent(parent, false);
    return ref;
}

// Copies depth first: an entity, then its components, then its children, so a parent gets a lower
// creation number than its children. The active state is refreshed once activeSelf_ and the parent
// are set, before components are attached. The mark for surviving scene loads is not copied.
Entity& Runtime::cloneTree(const Entity& original, Transform* parent) {
    Entity& copy = createEntity(original.name(), nullptr);
    copy.setTag(original.tag_);
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    if (parent) copy.transform().setParent(parent, false);
    copy.refreshActive();
    for (auto& c : original.components_) {
        if (c->destroyed_) continue;
        copy.attach(std::unique_ptr<Component>(c->type_->clone(*c)), *c->type_);
    }
    for (Transform* child : original.transform().children()) cloneTree(child->entity(), &copy.transform());
    return copy;
}

Entity& Runtime::instantiate(const Entity& original, Transform* parent, Vector3 position,
                             Quaternion rotation) {
    Entity* made = nullptr;
    {
        // The inner block ends the batch only after the pose is set, so onWake sees the whole tree
        // in its final place. Within an outer batch the wakes wait for that one.
        WakeBatch batch(*this);
        made = &cloneTree(original, parent);
        made->transform().setPositionAndRotation(position, rotation);
    }
    return *made;
}

Entity& Runtime::instantiate(const Entity& original) {
    return instantiate(original, nullptr, original.transform().position(), original.transform().rotation());
}

void Runtime::destroy(Entity& entity, float delaySeconds) {
    // Until the delay has passed the entity is not marked, so lookups still find it.
    if (delaySeconds > 0) {
        Entity* e = &entity;
        scheduler_.after(delaySeconds, entity.control(), [this, e] { markForDestroy(*e); });
        return;
    }
    markForDestroy(entity);
}

void Runtime::markForDestroy(Entity& e) {
    // A repeated request stops here, so an entity is queued once.
    if (e.destroyRequested_) return;
    // The children are marked too: from now on no lookup or visit finds any of them.
    e.destroyRequested_ = true;
    destroyQueue_.push_back(&e);
    for (Transform* child : e.transform().children()) markForDestroy(child->entity());
}

void Runtime::destroy(Component& component, float delaySeconds) {
    Component* c = &component;
    if (delaySeconds > 0) {
        scheduler_.after(delaySeconds, component.control(), [this, c] { destroy(*c, 0); });
        return;
    }
    c->destroyQueued_ = true;
    // The same component may be queued twice; the sweep skips the second entry. The control is
    // stored beside the pointer so that the sweep can tell whether the object still exists before
    // touching it.
    componentDestroyQueue_.push_back({component.control(), c});
}

void Runtime::keepAcrossLoads(Entity& entity) {
    // The flag is set on the root of this moment, while isKeptAcrossLoads and buildScene look at
    // the current root: an entity moved under another root later follows that root's flag.
    entity.transform().root().entity().keptAcrossLoads_ = true;
}

bool Runtime::isKeptAcrossLoads(const Entity& entity) const {
    return const_cast<Entity&>(entity).transform().root().entity().keptAcrossLoads_;
}

// --- end of frame --------------------------------------------------------------------------

void Runtime::endOfFrame() {
    // The queues hold raw pointers, so they are worked off before a scene change frees entities.
    sweepDestroyed();
    applySceneChange();
}

void Runtime::sweepDestroyed() {
    // Destroying may queue more (onDestroy hooks destroy other objects): sweep until quiet.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // Hooks may append to the member queue during the loop, so the round works on its own
        // copy; later requests fall to the next round. What remains after 16 rounds waits for the
        // next frame's sweep.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& [guard, c] : components) {
            // The control's object is null once the component is gone, so it must be tested before
            // c is read.
            if (!guard->object || c->destroyed_) continue;
            deactivateComponent(*c);
            // A component that never woke gets no onDestroy.
            if (c->woken_) c->onDestroy();
            unregisterComponent(*c);
            scheduler_.cancelInvoke(c, nullptr);
        }
        auto isGone = [](Component* c) { return c->destroyed_; };
        std::erase_if(fixedList_, isGone);
        std::erase_if(frameList_, isGone);
        std::erase_if(lateList_, isGone);
        // One added this frame still waits for its start (or wake): it is freed below.
        std::erase_if(startQueue_, isGone);
        std::erase_if(deferredWakes_, isGone);
        // Memory is released only now, after the hooks have run and the lists have let go of the
        // pointers.
        for (auto& [guard, c] : components) {
            if (!guard->object) continue;
            std::erase_if(c->entity_->components_,
                          [gone = c](const std::unique_ptr<Component>& p) { return p.get() == gone; });
        }

        auto roots = std::move(destroyQueue_);
        destroyQueue_.clear();
        destroyNow(roots);
    }
}

// Works in passes over the whole set: gather, disable all, call onDestroy on all, clear the lists,
// unlink, free. Every onDisable thus comes before the first onDestroy, and hooks can still reach
// the other objects of the set.
void Runtime::destroyNow(std::vector<Entity*> roots) {
    std::vector<Entity*> all;
    std::unordered_set<Entity*> seen;
    std::function<void(Entity&)> collect = [&](Entity& e) {
        // markForDestroy queues children beside their parent: for a queue of P and its child C,
        // collecting P takes both, and C's own entry is then ignored.
        if (!seen.insert(&e).second) return;
        all.push_back(&e);
        for (Transform* c : e.transform().children()) collect(c->entity());
    };
    for (Entity* r : roots) {
        if (r) collect(*r);
    }
    if (all.empty()) return;
    for (Entity* e : all) {
        // A scene change and the destructor pass roots that were never marked, so the mark is set
        // here for them.
        e->destroyRequested_ = true;
        for (auto& c : e->components_) {
            if (!c->destroyed_) deactivateComponent(*c);
        }
    }
    for (Entity* e : all) {
        // The size is read anew each turn, so a component attached by an onDestroy hook is visited
        // as well.
        for (size_t i = 0; i < e->components_.size(); ++i) {
            Component& c = *e->components_[i];
            if (c.destroyed_) continue;
            if (c.woken_) c.onDestroy();
            unregisterComponent(c);
            scheduler_.cancelInvoke(&c, nullptr);
        }
    }
    auto isGone = [](Component* c) { return c->destroyed_; };
    std::erase_if(fixedList_, isGone);
    std::erase_if(frameList_, isGone);
    std::erase_if(lateList_, isGone);
    std::erase_if(startQueue_, isGone);
    std::erase_if(deferredWakes_, isGone);
    for (Entity* e : all) {
        unindex(entitiesByName_, e->name_, *e);
        unindex(entitiesByTag_, e->tag_, *e);
        Transform& t = e->transform();
        // Only a surviving parent needs its child list corrected; a dying one clears its own list
        // in this loop.
        if (t.parent_ && !t.parent_->entity().destroyRequested_) std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
        t.children_.clear();
    }
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return e->destroyRequested_; });
}

// --- lookups -------------------------------------------------------------------------------

void Runtime::unindex(EntitiesByKey& index, const std::string& key, const Entity& e) {
    auto it = index.find(key);
    if (it == index.end()) return;
    it->second.remove(e.creationOrder_);
    // Empty keys are dropped, so names no longer in use do not pile up in the map.
    if (it->second.empty()) index.erase(it);
}

void Runtime::entityRenamed(Entity& e, const std::string& oldName) {
    // The entity must already carry its new name here, since the new key is read from it. It keeps
    // its creation number and with it its rank among entities of the same name.
    unindex(entitiesByName_, oldName, e);
    entitiesByName_[e.name_].add(e.creationOrder_, &e);
}

void Runtime::entityRetagged(Entity& e, const std::string& oldTag) {
    unindex(entitiesByTag_, oldTag, e);
    entitiesByTag_[e.tag_].add(e.creationOrder_, &e);
}

Entity* Runtime::firstActive(const EntitiesByKey& index, const std::string& key, bool rootsOnly) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    for (const auto& slot : it->second.slots()) {
        Entity* e = slot.item;
        if (e && e->activeInHierarchy_ && !e->destroyRequested_ && (!rootsOnly || !e->transform().parent()))
            return e;
    }
    return nullptr;
}

Entity* Runtime::find(const std::string& name) const {
    size_t slash = name.find('/');
    if (slash != std::string::npos) {
        // For "a/b/c" the first active root named a is taken and "b/c" is searched below it. If
        // that root has no such child the answer is nullptr; other roots named a are not tried.
        Entity* root = firstActive(entitiesByName_, name.substr(0, slash), true);
        if (!root) return nullptr;
        Transform* t = root->transform().find(name.substr(slash + 1));
        return t && t->entity().activeInHierarchy_ ? &t->entity() : nullptr;
    }
    return firstActive(entitiesByName_, name);
}

Entity* Runtime::findWithTag(const std::string& tag) const {
    return firstActive(entitiesByTag_, tag);
}

std::vector<Entity*> Runtime::findAllWithTag(const std::string& tag) const {
    std::vector<Entity*> out;
    auto it = entitiesByTag_.find(tag);
    if (it == entitiesByTag_.end()) return out;
    for (const auto& slot : it->second.slots()) {
        Entity* e = slot.item;
        if (e && e->activeInHierarchy_ && !e->destroyRequested_) out.push_back(e);
    }
    return out;
}

// --- scenes --------------------------------------------------------------------------------

void Runtime::addScene(SceneBuilder builder) {
    buildList_.push_back(std::move(builder));
}

int Runtime::sceneIndex(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string Runtime::activeSceneName() const {
    return activeScene_ >= 0 ? buildList_[activeScene_].name : std::string();
}

bool Runtime::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::error("scene index " + std::to_string(index) + " is not in the build list (" +
                   std::to_string(buildList_.size()) + " scenes)");
        return false;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The preparation runs inside this call, so a failure is known on return, while the swap waits
    // for applySceneChange.
    startLoad(index, false, op);
    return !op->failed();
}

bool Runtime::loadScene(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        Log::error("scene '" + name + "' is not in the build list");
        return false;
    }
    return loadScene(index);
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        Log::error("scene index " + std::to_string(index) + " is not in the build list");
        return op;
    }
    startLoad(index, true, op);
    return op;
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(const std::string& name) {
    int index = sceneIndex(name);
    if (index < 0) {
        Log::error("scene '" + name + "' is not in the build list");
        return std::make_shared<AsyncOperation>();
    }
    return loadSceneAsync(index);
}

namespace {
// While the work runs, progress stays below 0.9: reaching 0.9 means it is done.
float workProgress(float p) {
    // A report of 0.5 shows as 0.45, and a report of 1 as 0.8999; startLoad sets 0.9 itself after
    // the work returns.
    return std::min(std::clamp(p, 0.0f, 1.0f) * 0.9f, 0.8999f);
}

// A preparation that throws fails its load: the reason is logged and kept on the operation, so
// whoever waits on it can say why instead of waiting for ever.
void runPrepare(const std::function<std::any(ProgressSink)>& prepare, const std::string& scene, std::any& out,
                AsyncOperation& op, LoadPacer* pacer = nullptr) {
    try {
        out = prepare([&op, pacer](float p) {
            // Progress is set before the wait, so the frame being waited for can show it. out is
            // assigned only if the preparation returns.
            op.setProgress(workProgress(p));
            if (pacer) pacer->waitForFrame();
        });
    } catch (const std::exception& e) {
        Log::error("scene '" + scene + "' could not be prepared: " + e.what());
        op.markFailed(e.what());
    }
}
}  // namespace

void Runtime::startLoad(int index, bool async, std::shared_ptr<AsyncOperation> op) {
    // There is one slot: a newer request blocks until the earlier work has ended and then drops
    // that load without building it.
    if (pendingLoad_) {
        pendingLoad_->join();
        pendingLoad_.reset();
    }
    pendingLoad_ = PendingLoad{};  // clang with libstdc++ will not emplace() it
    PendingLoad& load = *pendingLoad_;
    load.index = index;
    load.operation = op;
    // The result and the flag are shared, because the work holds them too and PendingLoad itself
    // is moved when the load is applied.
    load.prepared = std::make_shared<std::any>();
    load.ready = std::make_shared<std::atomic<bool>>(false);
    const SceneBuilder& builder = buildList_[index];
    const std::string name = builder.name;
    if (!async || !builder.prepare) {
        if (builder.prepare) runPrepare(builder.prepare, name, *load.prepared, *op);
        op->setProgress(0.9f);
        load.ready->store(true);
        return;
    }
    if (loadsShowEveryStep_) load.pacer = std::make_shared<LoadPacer>();
    // Copied, because addScene may move the build list's storage while the worker runs.
    auto prepare = builder.prepare;
    auto prepared = load.prepared;
    auto ready = load.ready;
    // Work on the game thread cannot wait for frames to pass: it shows no steps.
    std::shared_ptr<LoadPacer> pacer = workerThreads_ ? load.pacer : nullptr;
    auto work = [prepare, name, prepared, ready, op, pacer] {
        runPrepare(prepare, name, *prepared, *op, pacer.get());
        // Progress first: whoever sees the load ready must also see it at 0.9.
        op->setProgress(0.9f);
        // Stored last: once the game thread reads true, the prepared data is completely written
        // and may be read without a lock.
        ready->store(true);
    };
    if (workerThreads_) {
        load.worker = std::thread(std::move(work));
    } else {
        load.onGameThread = std::move(work);
        // Work queued in frame 10 runs at the end of frame 11, or at the end of frame 10 when
        // loads wait for their work.
        load.startFrame = time_.frameCount;
    }
}

void Runtime::applySceneChange() {
    if (pendingLoad_ && pendingLoad_->onGameThread &&
        (loadsWaitForWork_ || time_.frameCount > pendingLoad_->startFrame)) {
        // The slot's function is emptied before the call, so the work runs once even if the load
        // then stays pending for its activation.
        std::exchange(pendingLoad_->onGameThread, nullptr)();
    }
    if (loadsWaitForWork_ && pendingLoad_) pendingLoad_->join();
    // A load that is not ready or not yet allowed stays in the slot and is tested again at the
    // next frame's end.
    if (!pendingLoad_ || !pendingLoad_->ready->load() || !pendingLoad_->operation->allowSceneActivation)
        return;
    // The slot is emptied before building, so a scene that requests another load while it is built
    // fills a free slot instead of disturbing this one.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    // ready may be true a moment before the thread has finished, and it must be joined before load
    // is destroyed.
    load.join();
    // A failed preparation leaves the old scene as it is.
    if (load.operation->failed()) return;
    buildScene(load.index, *load.prepared);
    // Set after the build, so whoever waits on the operation finds the new scene in place.
    load.operation->markDone();
}

void Runtime::buildScene(int index, std::any& prepared) {
    // Systems are told first, while the old entities still exist.
    for (auto& s : systems_) s->onSceneUnload(*this);
    std::vector<Entity*> roots;
    for (auto& e : entities_) {
        if (!e->transform().parent() && !e->keptAcrossLoads_) roots.push_back(e.get());
    }
    destroyNow(roots);
    // Index and load time are set before the build, so the builder and the first wakes already see
    // the new scene's values.
    activeScene_ = index;
    time_.sceneLoadTime = time_.time;
    // Lives until the function returns, so components wake only when the builder has placed
    // everything.
    WakeBatch batch(*this);
    buildList_[index].build(*this, prepared);
}

bool Runtime::loadSceneNow(int index) {
    const bool prepared = loadScene(index);
    // A synchronous load is ready when loadScene returns, so it can be applied without waiting for
    // a frame's end; if its preparation failed, the old scene stays.
    applySceneChange();
    return prepared;
}

}  // namespace engine
