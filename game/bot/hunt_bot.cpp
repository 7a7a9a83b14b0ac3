#include "game/bot/hunt_bot.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>

#include "engine/core/entity.h"
#include "engine/core/math/mathf.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "framework/damage/hit_zone.h"
#include "framework/player/fps_player_base.h"
#include "framework/player/mouse_look.h"
#include "game/bot/input_driver.h"
#include "game/data/game_layers.h"
#include "game/data/selected_level.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/wildlife/character_damage.h"

using engine::Entity;
using engine::Mathf;
using engine::Vector3;

namespace {

// --- how the bot hunts ---------------------------------------------------------------------
/// Deer are looked for again this often (they die and disappear in between).
constexpr long long kDeerRefreshTicks = 30;
/// A path is planned again this often, or when the goal has moved this far.
constexpr long long kReplanTicks = 30;
constexpr float kReplanMove = 3;
/// A path corner closer than this (on the ground) counts as reached.
constexpr float kCornerReach = 1.2f;
/// Shots are taken from this close: a body shot from outside the deer's 25 m startle range, a
/// head shot only from where the pistol's spread stays on the head.
constexpr float kBodyShotDistance = 40;
constexpr float kHeadShotDistance = 12;
/// Where a keep-away applies, shots are taken from at most this far.
constexpr float kKeepAwayShotDistance = 45;
/// Metres of margin kept beyond a keep-away distance, and the closeness that makes the bot back off.
constexpr float kKeepAwayApproach = 8;
constexpr float kKeepAwayRetreat = 3;
/// In shot range without a clear line: frames stood still for the view to settle, then frames
/// walked on before looking again.
constexpr int kSettleTicks = 20;
constexpr int kRepositionTicks = 60;
/// The view looks this far up while walking, so the firing ray meets nothing on the way.
constexpr float kWalkPitch = 25;
/// Sprint towards goals further than this.
constexpr float kSprintDistance = 18;
/// At a person's pace: it stalks (walks) within this many metres of its deer, and looks a while
/// for each new deer before it sets off, as a person scanning the woods does.
constexpr float kHumanSprintDistance = 60;
constexpr long long kHumanSpotTicks = 90;
/// A chosen deer is kept this many ticks before a nearer one may take its place.
constexpr long long kTargetHoldTicks = 120;
/// Walking that gains less than this in this many ticks is stuck: sidestep and jump.
constexpr long long kStuckTicks = 90;
constexpr float kStuckGain = 1;
constexpr int kSidestepTicks = 40;
constexpr int kBackAwayEvery = 3;
/// Directions sampled round the edge of the spread cone, and at half its angle.
constexpr int kSpreadSamples = 12;
/// After each shot of a weapon that fires once a pull, the view leaves the deer this many
/// frames, this far up, so the aim ray lets go and the next meeting pulls again.
constexpr int kReleaseTicks = 2;
constexpr float kReleasePitch = 12;
/// Firing by hand: the instant bot pulls once its view is this close to the point (degrees); the
/// human pace once its hold is steady and its error has fallen this far.
constexpr float kInstantFireAngle = 0.5f;
constexpr float kHumanFireError = 0.6f;
/// The human pace shoots for the vitals when the deer stands this side-on or more: the cosine
/// of the largest angle between the line of fire and the deer's flank.
constexpr float kSideOnCosine = 0.6f;

constexpr const char* kPanels = "Panels Canvas";
/// Frames a panel is shown before its button is pressed.
constexpr int kPanelReadTicks = 20;

/// A panel and the button that takes it away so the hunt goes on.
struct PanelExit {
    const char* panel;
    const char* button;
};
constexpr PanelExit kPanelExits[] = {
    {"Mission Briefing", "Mission Briefing/Play Button"},
    {"Mission Panel", "Mission Panel/Continue Button"},
    {"Pause Panel", "Pause Panel/Resume Button"},
};
constexpr const char* kEndPanels[] = {"Mission Complete Panel", "Game Over Panel"};

constexpr size_t kEndPanelCount = std::size(kEndPanels);

const char* panelName(size_t panel) {
    return panel < kEndPanelCount ? kEndPanels[panel] : kPanelExits[panel - kEndPanelCount].panel;
}

/// The handle's target, found first when it reads as none; nullptr while it is inactive, as a
/// search finds only active objects.
template <class T, class Find>
T* held(engine::Handle<T>& handle, Find find) {
    if (!handle) handle = find();
    T* t = handle.get();
    if constexpr (std::is_same_v<T, Entity>) {
        return t && t->activeInHierarchy() ? t : nullptr;
    } else {
        return t && t->entity().activeInHierarchy() ? t : nullptr;
    }
}

float yawOf(Vector3 d) {
    return std::atan2(d.x, d.z) * Mathf::kRad2Deg;
}

float pitchOf(Vector3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return std::atan2(d.y, flat) * Mathf::kRad2Deg;
}

float flatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

const Entity& rootOf(const Entity& e) {
    const engine::Transform* t = &e.transform();
    while (t->parent()) t = t->parent();
    return t->entity();
}

Vector3 partCentre(const Entity& deer, const char* part, Vector3 fallback) {
    const engine::Transform* t = deer.transform().find(part);
    return t && t->entity().activeInHierarchy() ? t->position() : fallback;
}

/// It has a head to hit, and every other hit zone takes no damage.
bool onlyHeadHurts(const Entity& deer) {
    bool head = false;
    for (const fw::HitZone* zone : deer.getComponentsInChildren<fw::HitZone>()) {
        if (zone->entity().name() == "Head") {
            head = true;
        } else if (zone->damageMultiplier > 0) {
            return false;
        }
    }
    return head;
}

bool alive(const engine::Handle<CharacterDamage>& d) {
    return d && d->entity().activeInHierarchy() && d->hitPoints > 0;
}

}  // namespace

/// What the bot sees of the player this frame.
struct HuntBot::View {
    Entity* player = nullptr;
    Vector3 feet;
    Vector3 eye;
    Vector3 forward;
    fw::MouseLook* look = nullptr;
    float range = 50;
    float spread = 1;
    engine::LayerMask mask = engine::PhysicsWorld::kDefaultLayers;
    /// Rounds in the weapon now; -1 without a weapon.
    int bullets = -1;
    /// The weapon fires once a pull of the trigger.
    bool semiAuto = false;
    bool zoomed = false;
    /// Automatic firing is on: the aim ray pulls the trigger.
    bool autoFire = true;
    /// Real seconds of this frame.
    float seconds = 0;
};

HuntBot::HuntBot(Mode mode, std::uint64_t seed) : mode_(mode) {
    if (mode == Mode::Human) human_.emplace(seed);
}

void HuntBot::think(engine::Runtime& rt, InputDriver& input) {
    ++tick_;
    if (handlePanels(rt, input) || mode_ == Mode::Idle) return;
    View view;
    view.player = held(player_, [&rt] { return rt.find("FPS Player"); });
    Entity* camera = held(camera_, [&rt] { return rt.find("Main Camera"); });
    view.look = held(look_, [&rt] { return rt.findObjectOfType<fw::MouseLook>(); });
    if (!view.player || !camera || !view.look) return;
    view.feet = view.player->transform().position();
    view.eye = camera->transform().position();
    view.forward = camera->transform().forward();
    view.seconds = rt.time().unscaledDeltaTime;
    view.autoFire = engine::Prefs::getInt("AutomaticFiringbool", 1) == 1;
    if (auto* fps = view.player->getComponent<fw::FPSPlayerBase>()) view.zoomed = fps->zoomed;
    if (auto* weapons = held(weapons_, [&rt] { return rt.findObjectOfType<PlayerWeapons>(); })) {
        if (WeaponBehavior* w = weapons->CurrentWeaponBehaviorComponent.get()) {
            view.range = w->range;
            view.spread = w->shotSpread;
            view.mask = w->bulletMask;
            view.bullets = w->bulletsLeft;
            view.semiAuto = w->semiAuto;
        }
    }
    rules_ = botRulesFor(SelectedLevel::index());
    hunt(rt, input, view);
}

bool HuntBot::panelShown(engine::Runtime& rt, size_t panel) {
    panels_.resize(kEndPanelCount + std::size(kPanelExits));
    Entity* shown = held(panels_[panel], [&rt, panel]() -> Entity* {
        Entity* canvas = rt.find(kPanels);
        engine::Transform* t = canvas ? canvas->transform().find(panelName(panel)) : nullptr;
        return t ? &t->entity() : nullptr;
    });
    return shown != nullptr;
}

bool HuntBot::handlePanels(engine::Runtime& rt, InputDriver& input) {
    for (size_t end = 0; end < kEndPanelCount; ++end) {
        if (panelShown(rt, end)) {
            rest(input);
            return true;
        }
    }
    for (size_t i = 0; i < std::size(kPanelExits); ++i) {
        const PanelExit& exit = kPanelExits[i];
        if (panelShown(rt, kEndPanelCount + i)) {
            rest(input);
            // Read it first, as a person does: a level sets itself up in its first frame, and
            // a press before that frame would be undone by it.
            if (++panelTicks_ >= kPanelReadTicks) {
                input.press(exit.button);
                panelTicks_ = 0;
            }
            return true;
        }
    }
    panelTicks_ = 0;
    return false;
}

void HuntBot::refreshDeer(engine::Runtime& rt) {
    if (tick_ - deerTick_ < kDeerRefreshTicks) return;
    deerTick_ = tick_;
    deer_.clear();
    for (CharacterDamage* d : rt.findObjectsOfType<CharacterDamage>()) deer_.emplace_back(d);
}

Entity* HuntBot::chooseTarget(Vector3 from) {
    Entity* current = target_.get();
    bool currentAlive = false;
    Entity* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& d : deer_) {
        if (!alive(d) || !d->entity().compareTag("Flesh")) continue;
        Entity& e = d->entity();
        if (&e == current) currentAlive = true;
        const float distance = Vector3::distance(from, e.transform().position());
        if (distance < best) {
            best = distance;
            nearest = &e;
        }
    }
    if (currentAlive && tick_ - targetTick_ < kTargetHoldTicks) return current;
    if (nearest != current) {
        target_ = nearest;
        path_.clear();
        spottedTick_ = tick_;
    }
    targetTick_ = tick_;
    return nearest;
}

const Entity* HuntBot::nearestThreat(Vector3 from, float within) const {
    const Entity* nearest = nullptr;
    for (const auto& d : deer_) {
        if (!alive(d)) continue;
        const float distance = Vector3::distance(from, d->entity().transform().position());
        if (distance < within) {
            within = distance;
            nearest = &d->entity();
        }
    }
    return nearest;
}

void HuntBot::hunt(engine::Runtime& rt, InputDriver& input, const View& view) {
    refreshDeer(rt);
    if (rules_.keepAway > 0) {
        if (const Entity* danger = nearestThreat(view.feet, rules_.keepAway + kKeepAwayRetreat)) {
            retreatFrom(input, view, danger->transform().position());
            return;
        }
    }
    Entity* target = chooseTarget(view.feet);
    if (!target) {
        rest(input);
        return;
    }
    // A deer that only its head can hurt is hunted as on a headshot level, whatever the level.
    rules_.headOnly = rules_.headOnly || onlyHeadHurts(*target);
    const Vector3 at = target->transform().position();
    const float distance = Vector3::distance(view.eye, at);
    // Close up the instant bot takes the head; a person takes the vitals where the deer shows them.
    const bool head = rules_.headOnly || (!human_ && distance <= kHeadShotDistance);
    const Vector3 aim = aimPoint(*target, view, head);
    const float shotDistance = rules_.keepAway > 0 ? kKeepAwayShotDistance
                               : rules_.headOnly   ? kHeadShotDistance
                                                   : kBodyShotDistance;
    if (Vector3::distance(view.eye, aim) <= std::min(shotDistance, view.range * 0.95f)) {
        if (clearShot(rt, view, *target, aim)) {
            blockedTicks_ = 0;
            rest(input);
            aimAt(input, view, aim);
            return;
        }
        // Stand still first: a walking view sways behind the body. Something that still stands
        // in the way after that is walked round, closer.
        if (++blockedTicks_ <= kSettleTicks) {
            rest(input);
            lookTowards(input, view, yawOf(at - view.feet), kWalkPitch);
            return;
        }
        if (blockedTicks_ > kSettleTicks + kRepositionTicks) blockedTicks_ = 0;
    }
    if (rules_.keepAway > 0 && distance <= rules_.keepAway + kKeepAwayApproach) {
        circle(input, view, at);
        return;
    }
    if (human_ && tick_ - spottedTick_ < kHumanSpotTicks) {
        rest(input);
        lookTowards(input, view, yawOf(at - view.feet), kWalkPitch);
        return;
    }
    walkTo(rt, input, view, at);
}

bool HuntBot::clearShot(engine::Runtime& rt, const View& view, const Entity& target, Vector3 aim) const {
    auto* physics = rt.getSystem<engine::PhysicsWorld>();
    if (!physics) return false;
    const Vector3 dir = (aim - view.eye).normalized();
    const auto first = physics->raycast(view.eye, dir, view.range, view.mask, false);
    if (!first || !first->entity() || &rootOf(*first->entity()) != &target) return false;
    if (rules_.headOnly && first->entity()->name() != "Head") return false;
    // Every pellet of the spread must stay off animals that must not be shot, and off the
    // body where a body hit loses.
    Vector3 right = Vector3::cross(Vector3::up(), dir).normalized();
    if (right == Vector3::zero()) right = Vector3::right();
    const Vector3 up = Vector3::cross(dir, right);
    const float reach = std::tan(view.spread * Mathf::kDeg2Rad);
    for (int ring = 1; ring <= 2; ++ring) {
        for (int i = 0; i < kSpreadSamples; ++i) {
            const float a = static_cast<float>(i) / kSpreadSamples * 2 * Mathf::kPi;
            const float r = reach * static_cast<float>(ring) / 2;
            const Vector3 d = (dir + right * (std::cos(a) * r) + up * (std::sin(a) * r)).normalized();
            const auto hit = physics->raycast(view.eye, d, view.range, view.mask, false);
            if (!hit || !hit->entity()) continue;
            if (rootOf(*hit->entity()).compareTag("Not Flesh")) return false;
            if (rules_.bodyHitLoses && hit->entity()->layer() == GameLayers::kFlesh) return false;
        }
    }
    return true;
}

Vector3 HuntBot::aimPoint(const Entity& target, const View& view, bool head) const {
    const Vector3 at = target.transform().position();
    if (head) return partCentre(target, "Head", at + Vector3{0, 1.6f, 0});
    const Vector3 body = partCentre(target, "Body", at + Vector3{0, 1.1f, 0});
    if (!human_) return body;
    Vector3 line = at - view.eye;
    Vector3 facing = target.transform().forward();
    line.y = facing.y = 0;
    const bool sideOn = std::abs(Vector3::dot(line.normalized(), facing.normalized())) <= kSideOnCosine;
    return sideOn ? partCentre(target, "Vitals", body) : body;
}

void HuntBot::aimAt(InputDriver& input, const View& view, Vector3 point) {
    // A shot was fired since the last frame: with a trigger that the aim ray pulls once a pull,
    // look away so automatic firing lets go, and come back for the next pull.
    if (view.autoFire && view.semiAuto && view.bullets >= 0 && view.bullets < lastBullets_)
        releaseTicks_ = kReleaseTicks;
    lastBullets_ = view.bullets;
    // Steer by what the camera shows: bob, kick and recoil sit between the look angles and the
    // view, and the difference is taken off each frame.
    const Vector3 wanted = point - view.eye;
    const float yaw = view.look->yaw + Mathf::deltaAngle(yawOf(view.forward), yawOf(wanted));
    float pitch = view.look->pitch + pitchOf(wanted) - pitchOf(view.forward);
    if (releaseTicks_ > 0) {
        --releaseTicks_;
        pitch += kReleasePitch;
    }
    const Vector3 toPoint = (point - view.eye).normalized();
    bool ready = Vector3::angle(view.forward, toPoint) <= kInstantFireAngle;
    if (human_) {
        const HumanAim::Angles next =
            human_->aim({view.look->yaw, view.look->pitch}, {yaw, pitch}, view.zoomed, view.seconds);
        input.look(next.yaw, next.pitch);
        ready = human_->steady() && human_->error() <= kHumanFireError;
    } else {
        input.look(yaw, pitch);
    }
    if (!view.autoFire) fireByHand(input, view, ready);
}

void HuntBot::fireByHand(InputDriver& input, const View& view, bool ready) {
    // A trigger that fires once a pull is pulled and let go; an automatic one is held.
    const bool hold = ready && !(view.semiAuto && fireHeld_);
    if (hold != fireHeld_) input.button("Fire", hold);
    fireHeld_ = hold;
}

void HuntBot::lookTowards(InputDriver& input, const View& view, float yaw, float pitch) {
    if (fireHeld_) {
        input.button("Fire", false);
        fireHeld_ = false;
    }
    if (!human_) {
        input.look(yaw, pitch);
        return;
    }
    const HumanAim::Angles next = human_->turn({view.look->yaw, view.look->pitch}, {yaw, pitch}, view.seconds);
    input.look(next.yaw, next.pitch);
}

void HuntBot::walkTo(engine::Runtime& rt, InputDriver& input, const View& view, Vector3 goal) {
    auto* nav = rt.getSystem<engine::NavWorld>();
    const bool planned = nav && nav->navMesh();
    if (planned && (tick_ - pathTick_ >= kReplanTicks || Vector3::distance(goal, pathGoal_) > kReplanMove)) {
        path_ = nav->findPath(view.feet, goal);
        corner_ = 1;
        pathTick_ = tick_;
        pathGoal_ = goal;
    }
    while (corner_ < path_.size() && flatDistance(path_[corner_], view.feet) < kCornerReach) ++corner_;
    const Vector3 next = corner_ < path_.size() ? path_[corner_] : goal;
    const float sprintFrom = human_ ? kHumanSprintDistance : kSprintDistance;
    walkAlong(input, view, yawOf(next - view.feet), flatDistance(goal, view.feet) > sprintFrom);
}

void HuntBot::walkAlong(InputDriver& input, const View& view, float yaw, bool sprint) {
    trackProgress(view, true);
    // Every third step aside also backs away: a walker wedged against a trunk at a path's corner
    // gets free of it by neither side alone.
    const bool backing = sidestepTicks_ > 0 && sidesteps_ % kBackAwayEvery == 0;
    if (sidestepTicks_ > 0) {
        --sidestepTicks_;
        input.axis("Horizontal", sidesteps_ % 2 ? 1.0f : -1.0f);
        input.button("Jump", sidestepTicks_ % 20 == 0);
    } else {
        input.axis("Horizontal", 0);
        input.button("Jump", false);
    }
    input.axis("Vertical", backing ? -1.0f : 1.0f);
    input.button("Sprint", sprint);
    lookTowards(input, view, yaw, kWalkPitch);
}

void HuntBot::retreatFrom(InputDriver& input, const View& view, Vector3 danger) {
    walkAlong(input, view, yawOf(view.feet - danger), true);
}

void HuntBot::circle(InputDriver& input, const View& view, Vector3 around) {
    trackProgress(view, false);
    input.axis("Vertical", 0);
    input.button("Sprint", false);
    input.axis("Horizontal", 1);
    lookTowards(input, view, yawOf(around - view.feet), kWalkPitch);
}

void HuntBot::rest(InputDriver& input) {
    movingTicks_ = 0;
    input.axis("Vertical", 0);
    input.axis("Horizontal", 0);
    input.button("Sprint", false);
    input.button("Jump", false);
}

void HuntBot::trackProgress(const View& view, bool moving) {
    if (!moving) {
        movingTicks_ = 0;
        return;
    }
    if (movingTicks_++ == 0) {
        checkPosition_ = view.feet;
        checkTick_ = tick_;
        return;
    }
    if (tick_ - checkTick_ < kStuckTicks) return;
    if (flatDistance(view.feet, checkPosition_) < kStuckGain && sidestepTicks_ == 0) {
        sidestepTicks_ = kSidestepTicks;
        ++sidesteps_;
    }
    checkPosition_ = view.feet;
    checkTick_ = tick_;
}
