/*
 * Builds one animal with a flight trigger, then moves the player to each distance in turn and
 * records the animal's state one frame later. The same animal serves the whole list, so each
 * result depends on the distances before it and their order matters.
 */
#include "game/wildlife/testing_probe.h"

#include "engine/anim/animator.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "framework/navigation/path_mover.h"
#include "framework/navigation/waypoint_path.h"
#include "game/wildlife/deer_animation.h"
#include "game/wildlife/testing.h"

namespace gametest {

std::vector<FlightState> approachFlightTrigger(engine::Runtime& rt, engine::Entity& player,
                                               const std::vector<float>& distances) {
    const engine::Vector3 at{50, 0, 50};
    engine::Entity* animal = nullptr;
    fw::WaypointPath* flight = nullptr;
    {
        // The enclosing block ends the batch before the first step, once the path and the animal's
        // components are all set up.
        engine::Runtime::WakeBatch batch(rt);
        flight = &rt.createEntity("Flight").addComponentWith<fw::WaypointPath>([&](fw::WaypointPath& w) {
            w.points = {at + engine::Vector3{0, 0, 20}, at + engine::Vector3{20, 0, 40}};
        });
        animal = &rt.createEntity("Fawn");
        animal->transform().setPosition(at);
        animal->addComponent<engine::NavAgent>();
        // Both flags start false, so finding them true later shows that the trigger set them.
        animal->addComponentWith<fw::PathMover>([](fw::PathMover& m) {
            m.moveOnStart = false;
            m.approachFirst = false;
        });
        animal->addComponentWith<engine::Animator>(
            [](engine::Animator& a) { a.controller = DeerAnimation::controller(); });
        animal->addComponentWith<testing>([&](testing& t) {
            t.ijazat = true;
            t.players = &player;
            t.NEWPATH = {flight};
        });
    }
    rt.step(1.0f / 60);
    std::vector<FlightState> out;
    auto* mover = animal->getComponent<fw::PathMover>();
    for (float d : distances) {
        // Measured from where the animal is now, since it moves once its flight has begun.
        player.transform().setPosition(animal->transform().position() + engine::Vector3{d, 0, 0});
        rt.step(1.0f / 60);
        // `onFlightPath` is true only if the mover has this path, is following it and has had both
        // flags switched on.
        out.push_back({animal->getComponent<testing>()->ijazat,
                       animal->getComponent<engine::Animator>()->getInteger("Response"),
                       animal->getComponent<engine::NavAgent>()->speed(),
                       mover->path.get() == flight && mover->isFollowing() && mover->approachFirst &&
                           mover->moveOnStart,
                       mover->targetWaypoint()});
    }
    return out;
}

}  // namespace gametest
