/*
 * Builds small scenes of boxes, spheres, capsules, terrain and meshes, asks the physics world what
 * a ray, swept sphere, line or overlap meets, and compares the result with distances worked out by
 * hand. A table drives the plain raycasts: three boxes in a row, one change to the scene, one
 * cast. The tests after it take a scene of their own, partly through the fixture's box, sphere and
 * terrain helpers. Several differ in whether a frame, a call to syncTransforms or neither comes
 * between a change and the query, and that step is part of what they check, so don't add or drop
 * one casually.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

using namespace engine;

namespace {

// Shifts a one of the mask's own type, so bit(8) is 256 and kAllLayers & ~bit(8) drops layer 8
// alone. The layer must not be negative or reach the width of the mask.
constexpr LayerMask bit(int layer) {
    return LayerMask{1} << layer;
}

// Three unit boxes ahead along +Z at 5, 10 and 15 m; each case changes the scene, then casts.
struct RayCase {
    const char* name;
    // Called once the scene has run a frame, with the boxes in the order a, b, c; an empty lambda
    // leaves the scene as built.
    std::function<void(Runtime&, std::vector<BoxCollider*>&)> change;
    Vector3 origin;
    LayerMask layers;
    bool hitTriggers;
    const char* expected;  // "" for no hit
    // Measured from the case's origin to the near face, not to the centre: box a at z = 5 with
    // half size 0.5 gives 4.5, box b gives 9.5. Not read when no hit is expected.
    float distance;
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture for each case, so a box disabled or destroyed in one case is
// whole again in the next.
class RayCases : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Cases that take box a out of the running expect b at 9.5, which also shows that the ray goes on
// instead of stopping at what it skips. Starting at z = 5.2, inside a (4.5 to 5.5), leaves b's
// face at 9.5 - 5.2 = 4.3. Starting at z = 20 is past c's far face at 15.5, so there is nothing
// left to hit.
const RayCase kRayCases[] = {
    {"NearestOfSeveral", [](Runtime&, auto&) {}, {0, 0, 0}, PhysicsWorld::kDefaultLayers, true, "a", 4.5f},
    {"SkipsAMaskedLayer",
     [](Runtime&, auto& b) { b[0]->entity().setLayer(8); },
     {0, 0, 0},
     PhysicsWorld::kAllLayers & ~bit(8),
     true,
     "b",
     9.5f},
    {"DefaultMaskSkipsLayerTwo",
     [](Runtime&, auto& b) { b[0]->entity().setLayer(2); },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "b",
     9.5f},
    {"AllLayersHitsLayerTwo",
     [](Runtime&, auto& b) { b[0]->entity().setLayer(2); },
     {0, 0, 0},
     PhysicsWorld::kAllLayers,
     true,
     "a",
     4.5f},
    {"SkipsADisabledCollider",
     [](Runtime&, auto& b) { b[0]->setEnabled(false); },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "b",
     9.5f},
    {"SkipsAnInactiveEntity",
     [](Runtime&, auto& b) { b[0]->entity().setActive(false); },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "b",
     9.5f},
    {"ReEnabledColliderIsHitAgain",
     [](Runtime&, auto& b) {
         // Both calls come with no frame between them, so the pair must leave the collider as if
         // it had not been touched.
         b[0]->setEnabled(false);
         b[0]->setEnabled(true);
     },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "a",
     4.5f},
    {"StartInsideSkipsThatCollider",
     [](Runtime&, auto&) {},
     {0, 0, 5.2f},
     PhysicsWorld::kDefaultLayers,
     true,
     "b",
     4.3f},
    {"TriggersHitByDefault",
     [](Runtime&, auto& b) { b[0]->setTrigger(true); },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "a",
     4.5f},
    {"TriggersSkippedWhenAsked",
     [](Runtime&, auto& b) { b[0]->setTrigger(true); },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     false,
     "b",
     9.5f},
    {"ScaledBoxIsBigger",
     [](Runtime&, auto& b) {
         // Doubling the unit box makes its half size 1, so the near face comes forward to 5 - 1 =
         // 4.
         b[0]->transform().setLocalScale({2, 2, 2});
     },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "a",
     4.0f},
    {"CentreShiftsTheShape",
     [](Runtime&, auto& b) {
         // The entity stays at z = 5 while its shape sits around z = 4, which puts the near face
         // at 3.5.
         b[0]->setCenter({0, 0, -1});
     },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "a",
     3.5f},
    {"MovedAsideIsMissed",
     [](Runtime&, auto& b) {
         // The box now spans x from 2.5 to 3.5, clear of a ray along x = 0.
         b[0]->transform().setPosition({3, 0, 5});
     },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "b",
     9.5f},
    {"RotatedBoxShowsItsCorner",
     [](Runtime&, auto& b) {
         // An eighth of a turn about Y points an upright edge at the ray. The edge is half a
         // diagonal from the centre, sqrt(0.25 + 0.25) = 0.707, so the hit is at about 4.293.
         b[0]->transform().setEulerAngles({0, 45, 0});
     },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "a",
     5 - std::sqrt(0.5f)},
    {"DestroyedIsGoneAfterTheFrame",
     [](Runtime& r, auto& b) { r.destroy(b[0]->entity()); },
     {0, 0, 0},
     PhysicsWorld::kDefaultLayers,
     true,
     "b",
     9.5f},
    {"NothingBehind", [](Runtime&, auto&) {}, {0, 0, 20}, PhysicsWorld::kDefaultLayers, true, "", 0},
};

// The case's name becomes part of the test's name, so it must be unique in the table and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Raycast, RayCases, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(RayCases, HitsTheExpectedColliderAtTheExpectedDistance) {
    const RayCase& c = GetParam();
    // The order matters: the cases change the scene through b[0], which has to be box a.
    std::vector<BoxCollider*> boxes = {&box("a", {0, 0, 5}), &box("b", {0, 0, 10}), &box("c", {0, 0, 15})};
    // One frame before the change makes it act on a scene already running. The frame after it lets
    // moves and layer changes reach the world and lets a destroyed entity go, since destruction
    // waits for the end of a frame.
    frames(1);
    c.change(runtime, boxes);
    frames(1);
    auto hit = physics.raycast(c.origin, {0, 0, 1}, PhysicsWorld::kMaxDistance, c.layers, c.hitTriggers);
    // With no hit there is no entity or distance to read, so the case ends here.
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->entity()->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    // The ray runs along +Z with length 1, so the hit's z is the origin's plus the distance: 5.2 +
    // 4.3 = 9.5 for the case that starts inside a.
    EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 2e-3f);
}

// Every primitive: the distance and normal of a hit from outside, and no hit from inside.
TEST_F(PhysicsTest, EachShapeReportsDistanceAndNormalAndIsMissedFromInside) {
    struct Case {
        const char* name;
        std::function<Collider&(Entity&)> make;
        // Relative to the shape's centre; the loop adds the place where the shape was put.
        Vector3 origin, direction;
        float distance;
        Vector3 normal;
    };
    // The distances follow from the default shapes: the box and the sphere reach 0.5 from their
    // centre, the capsule 1 along its axis and 0.5 to its side. From 5 m away that leaves 4.5 or
    // 4.
    const Case cases[] = {
        {"box from above",
         [](Entity& e) -> Collider& { return e.addComponent<BoxCollider>(); },
         {0, 5, 0},
         {0, -1, 0},
         4.5f,
         {0, 1, 0}},
        {"box from the side",
         [](Entity& e) -> Collider& { return e.addComponent<BoxCollider>(); },
         {-5, 0, 0},
         {1, 0, 0},
         4.5f,
         {-1, 0, 0}},
        {"sphere",
         [](Entity& e) -> Collider& { return e.addComponent<SphereCollider>(); },
         {0, 0, -5},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule cap",
         [](Entity& e) -> Collider& { return e.addComponent<CapsuleCollider>(); },
         {0, 5, 0},
         {0, -1, 0},
         4.0f,
         {0, 1, 0}},
        {"capsule side",
         [](Entity& e) -> Collider& { return e.addComponent<CapsuleCollider>(); },
         {5, 0.5f, 0},
         {-1, 0, 0},
         4.5f,
         {1, 0, 0}},
        {"capsule along X",
         [](Entity& e) -> Collider& {
             // Laid along X, the capsule turns its cap to a ray that comes down the X axis, so the
             // distance is 4 and not the 4.5 of its side.
             auto& c = e.addComponent<CapsuleCollider>();
             c.setDirection(CapsuleCollider::Axis::X);
             return c;
         },
         {5, 0, 0},
         {-1, 0, 0},
         4.0f,
         {1, 0, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity& e = runtime.createEntity(c.name);
        // Steps on before use, giving 100, 200 and so on. Shapes of earlier cases stay in the
        // world, and rays 20 m long cannot reach from one to the next.
        Vector3 at{x += 100, 0, 0};
        e.transform().setPosition(at);
        c.make(e);
        // No frame has run since the collider was added: it must be in the world, at its entity's
        // place, from that moment.
        auto hit = physics.raycast(at + c.origin, c.direction, 20);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->entity(), &e);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        // The length of the difference is near zero only if all three components agree. The next
        // check holds the normal to unit length more tightly.
        EXPECT_NEAR(Vector3::distance(hit->normal, c.normal), 0, 2e-3f);
        EXPECT_NEAR(hit->normal.magnitude(), 1, 1e-4f);
        EXPECT_FALSE(physics.raycast(at, c.direction, 20).has_value())
            << "a ray from the centre must miss it";
    }
}

TEST_F(PhysicsTest, RayStraightDownLandsOnTheTerrainHeight) {
    terrain();
    // Mostly between whole coordinates, with two points close to opposite corners of the grid,
    // where a mistake in picking the cell would show.
    const Vector3 points[] = {
        {3.0f, 0, 4.0f}, {10.5f, 0, 20.25f}, {31.7f, 0, 55.1f}, {0.2f, 0, 0.3f}, {63.9f, 0, 63.9f}};
    for (Vector3 p : points) {
        SCOPED_TRACE(p.x);
        auto hit = physics.raycast({p.x, 50, p.z}, Vector3::down(), 100);
        ASSERT_TRUE(hit.has_value());
        // Between samples the surface is a pair of flat triangles: the smooth height is close.
        EXPECT_NEAR(hit->point.y, height(p.x, p.z), 0.03f);
        // A y of 0.8 means a slope of about 37 degrees, so this says the normal points up and the
        // ground is gentle there.
        EXPECT_GT(hit->normal.y, 0.8f);
        EXPECT_FALSE(physics.raycast({p.x, -50, p.z}, Vector3::up(), 100).has_value())
            << "from below it is missed";
    }
    // One metre outside the grid there is no ground: the edge height must not carry on past the
    // border.
    EXPECT_FALSE(physics.raycast({-1, 50, 10}, Vector3::down(), 100).has_value())
        << "off the grid's corner side";
}

TEST_F(PhysicsTest, TerrainFollowsItsTransformAndScale) {
    auto& t = terrain();
    t.transform().setPosition({100, 10, 0});
    t.transform().setLocalScale({2, 3, 2});
    // No frame runs in this test, so the move and the scale are handed to the world here, before
    // the query.
    physics.syncTransforms();
    // Aims at the terrain's own point (5, 7): scaled by 2 and moved by 100 it lies at x = 110, z =
    // 14. Its height is scaled by 3 and then raised by 10.
    auto hit = physics.raycast({100 + 2 * 5.0f, 80, 2 * 7.0f}, Vector3::down(), 200);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 10 + 3 * height(5, 7), 0.03f);
}

TEST_F(PhysicsTest, MeshIsHitOnItsFrontFaceOnly) {
    Entity& e = runtime.createEntity("floor");
    e.transform().setPosition({0, 1, 0});
    // Clockwise seen from above: the front faces up.
    e.addComponent<MeshCollider>().setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}},
                                           {0, 1, 2, 0, 2, 3});
    // The point x = z = 1 lies on the diagonal that the two triangles share, so the ray must not
    // slip through the seam. From y = 10 to the floor at y = 1 is 9 m.
    auto down = physics.raycast({1, 10, 1}, Vector3::down(), 20);
    ASSERT_TRUE(down.has_value());
    EXPECT_NEAR(down->distance, 9, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1, 1e-4f);
    EXPECT_FALSE(physics.raycast({1, -10, 1}, Vector3::up(), 20).has_value());
}

TEST_F(PhysicsTest, BadShapeDataKeepsTheColliderOutAndSaysWhy) {
    // Must stand before the colliders are set up, or their errors would be logged before anyone
    // listens.
    LogCapture log;
    auto& t = runtime.createEntity("t").addComponent<TerrainCollider>();
    // A grid of 3 by 3 needs nine heights and gets four.
    t.setHeights(3, 3, {0, 0, 0, 0});
    auto& m = runtime.createEntity("m").addComponent<MeshCollider>();
    // Three vertices allow indices 0 to 2, so 7 points outside the list.
    m.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    EXPECT_FALSE(t.isInWorld());
    EXPECT_FALSE(m.isInWorld());
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "terrain collider on 't'"));
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "mesh collider on 'm'"));
}

TEST_F(PhysicsTest, AllHitsReturnEveryColliderOnceNearestFirst) {
    terrain();
    // Made in the order far, near, middle, so a result in order of creation would fail the check
    // for nearest first.
    box("far", {20, 6, 20});
    box("near", {10, 4, 10});
    sphere("middle", {15, 5, 15});
    // Level with the middle sphere but 10 m further in z. The ray keeps x equal to z, so it never
    // comes near this box.
    box("aside", {15, 5, 25});
    // Rising through all three boxes' centres; the terrain stays below.
    auto rays = physics.raycastAll({8, 3.6f, 8}, {1, 0.2f, 1}, 30);
    std::vector<std::string> want = {"near", "middle", "far"};
    EXPECT_EQ(names(rays), want);
    // Strictly less, so two hits at the same distance would fail as well.
    for (size_t i = 1; i < rays.size(); ++i) EXPECT_LT(rays[i - 1].distance, rays[i].distance);

    auto down = physics.raycastAll({10, 30, 10}, Vector3::down(), 100);
    std::vector<std::string> downWant = {"near", "terrain"};
    EXPECT_EQ(names(down), downWant) << "the terrain comes once however many triangles the ray crosses";

    // The same path with a radius of 0.3 must give the same list: the sweep is not wide enough to
    // touch the box aside or the ground.
    auto swept = physics.sphereCastAll({8, 3.6f, 8}, 0.3f, {1, 0.2f, 1}, 30);
    EXPECT_EQ(names(swept), want);
}

TEST_F(PhysicsTest, GrazingRayThroughTheTerrainListsItOnce) {
    terrain();
    // Nearly level across the bumps: the ray dips in and out of the ground several times.
    auto hits = physics.raycastAll({0, 0.5f, 32}, {1, 0, 0}, 64);
    // Asserted rather than expected, because the next line reads the first hit and must not do so
    // on an empty list.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].entity()->name(), "terrain");
}

TEST_F(PhysicsTest, SphereCastIsBlockedWhereAThinRayPasses) {
    // The post spans x from 0.4 to 0.8. A ray along x = 0 passes it, while a sphere of radius 0.5
    // reaches it.
    box("post", {0.6f, 0, 10}, {0.4f, 4, 0.4f});
    EXPECT_EQ(firstHit({0, 0, 0}, {0, 0, 1}), "");
    auto cast = physics.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 20);
    ASSERT_TRUE(cast.has_value());
    EXPECT_EQ(cast->entity()->name(), "post");
    // The sphere's edge meets the post's near face at z = 9.8; its centre is then short of it.
    EXPECT_GT(cast->distance, 9.3f);
    // The post's edge is 0.4 to the side, so the centre stops sqrt(0.25 - 0.16) = 0.3 before the
    // face, at about 9.5. The distance is how far the centre travels, the point is where the
    // surfaces touch.
    EXPECT_LT(cast->distance, 9.8f);
    EXPECT_NEAR(cast->point.z, 9.8f, 0.01f);
}

TEST_F(PhysicsTest, SphereCastIgnoresWhatItStartsIn) {
    // Reaches from -1 to 1 on each axis, so the sphere, which ends at z = 0.8, begins wholly
    // inside it.
    box("start", {0, 0, 0}, {2, 2, 2});
    box("ahead", {0, 0, 10});
    auto cast = physics.sphereCast({0, 0, 0.5f}, 0.3f, {0, 0, 1}, 20);
    ASSERT_TRUE(cast.has_value());
    EXPECT_EQ(cast->entity()->name(), "ahead");
    // The near face is at 9.5; take off the start at z = 0.5 and the radius 0.3, and the centre
    // travels 8.7.
    EXPECT_NEAR(cast->distance, 9.5f - 0.5f - 0.3f, 0.01f);
    EXPECT_NEAR(cast->normal.z, -1, 1e-3f);
}

TEST_F(PhysicsTest, LineCastStopsAtItsEnd) {
    box("wall", {0, 0, 10});
    // Ends half a metre before the wall's face at 9.5. The second line goes past it and reports
    // the distance in metres, not as a fraction of the line.
    EXPECT_FALSE(physics.lineCast({0, 0, 0}, {0, 0, 9}).has_value());
    auto hit = physics.lineCast({0, 0, 0}, {0, 0, 11});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapSphereFindsEveryColliderWithinTheRadius) {
    box("inside", {0, 0, 0});
    sphere("touching", {3.4f, 0, 0});  // surface at 2.9
    box("outside", {0, 0, 4});         // face at 3.5
    // Its lowest face is at y = 0.5, well within the radius, so its layer is the one thing that
    // can keep it out.
    box("masked", {0, 1, 0}, Vector3::one(), 9);
    sphere("trigger", {-2, 0, 0}).setTrigger(true);
    // Brings the terrain's local point (32, 32) under the origin and lowers it by 2.5, so that the
    // ground is within the 3 m radius. The sync below passes this move on, as no frame runs.
    terrain().transform().setPosition({-32, -2.5f, -32});
    physics.syncTransforms();

    auto namesOf = [](const std::vector<Handle<Collider>>& cs) {
        std::vector<std::string> out;
        for (auto& c : cs) out.push_back(c->entity().name());
        return out;
    };
    // Compared as a list, so the order counts too; here it is the order in which the colliders
    // were made.
    std::vector<std::string> all = {"inside", "touching", "masked", "trigger", "terrain"};
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, PhysicsWorld::kAllLayers)), all);
    std::vector<std::string> solidDefault = {"inside", "touching", "terrain"};
    // Taking out layer 9 drops the masked box, and passing false for triggers drops the trigger
    // sphere.
    EXPECT_EQ(namesOf(physics.overlapSphere({0, 0, 0}, 3, PhysicsWorld::kDefaultLayers & ~bit(9), false)),
              solidDefault);
    EXPECT_TRUE(physics.overlapSphere({0, 50, 0}, 3).empty());
}

TEST_F(PhysicsTest, NonsenseQueriesHitNothing) {
    // Straight ahead of the rays below, so a miss can come from nothing but the bad argument.
    box("b", {0, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}).has_value());
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 0).has_value());
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, -3).has_value());
    EXPECT_FALSE(physics.raycast({nan, 0, 0}, {0, 0, 1}).has_value());
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, nan, 1}).has_value());
    // A radius of zero is refused, not treated as a ray.
    EXPECT_FALSE(physics.sphereCast({0, 0, 0}, 0, {0, 0, 1}).has_value());
    EXPECT_FALSE(physics.sphereCast({0, 0, 0}, nan, {0, 0, 1}).has_value());
    EXPECT_TRUE(physics.overlapSphere({0, 0, 5}, -1).empty());
    // Infinity is a fair maximum distance, unlike the values above. The hit also proves that the
    // box could be reached all along.
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity()).has_value());
}

TEST_F(PhysicsTest, ColliderFollowsItsTransform) {
    auto& b = box("b", {0, 0, 5});
    frames(2);
    // The world checks every collider at the start of each frame and fixed step.
    b.transform().setPosition({10, 0, 5});
    // Needed for the first move: until the world has seen this collider move, it looks at its
    // transform in frames and steps, not before queries.
    frames(1);
    EXPECT_EQ(firstHit({10, 0, 0}, {0, 0, 1}), "b");
    // The old place must be empty, or the box would have been added a second time instead of
    // moved.
    EXPECT_EQ(firstHit({0, 0, 0}, {0, 0, 1}), "");
    // Once it has moved, it is checked before every query: no frame needed.
    b.transform().setPosition({20, 0, 5});
    EXPECT_EQ(firstHit({20, 0, 0}, {0, 0, 1}), "b");
    // Through a parent too.
    Entity& parent = runtime.createEntity("parent");
    b.transform().setParent(&parent.transform());
    parent.transform().setPosition({0, 30, 0});
    EXPECT_EQ(firstHit({20, 30, 0}, {0, 0, 1}), "b");
}

TEST_F(PhysicsTest, LayerChangesTakeEffectAtTheNextSync) {
    auto& b = box("b", {0, 0, 5});
    b.entity().setLayer(2);
    // Brings the new layer in without a frame; further down a frame does the same job, so both
    // ways are covered.
    physics.syncTransforms();
    EXPECT_EQ(firstHit({0, 0, 0}, {0, 0, 1}), "");
    b.entity().setLayer(0);
    frames(1);
    EXPECT_EQ(firstHit({0, 0, 0}, {0, 0, 1}), "b");
}

TEST_F(PhysicsTest, ResizingRebuildsTheShapeAtOnce) {
    auto& s = sphere("s", {0, 0, 5}, 0.5f);
    s.setRadius(2);
    // No frame and no sync since the radius changed: the near side must already be at 5 - 2 = 3,
    // not at 4.5.
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 3, 1e-3f);
}

TEST_F(PhysicsTest, DestroyingRemovesAtTheEndOfTheFrameAndAKeptHitReadsNone) {
    auto& b = box("b", {0, 0, 5});
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    runtime.destroy(b.entity());
    frames(1);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}).has_value());
    // The hit outlives the collider it names. It must read as null then and not point at a
    // destroyed object.
    EXPECT_EQ(hit->collider, nullptr);
    EXPECT_EQ(hit->entity(), nullptr);
}

TEST_F(PhysicsTest, InstantiatedCopyHasItsOwnCollider) {
    auto& b = box("b", {0, 0, 5});
    // Set before copying, so the copy's size can be told from the default: its face is at 5 - 1 =
    // 4, where a default box would give 4.5.
    b.setSize({2, 2, 2});
    runtime.instantiate(b.entity(), nullptr, {10, 0, 5}, Quaternion::identity());
    EXPECT_EQ(physics.colliderCount(), 2u);
    auto hit = physics.raycast({10, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NE(hit->collider.get(), &b);
    EXPECT_NEAR(hit->distance, 4, 1e-3f);
}

TEST_F(PhysicsTest, ColliderWithoutAWorldSaysSo) {
    // A runtime of its own, without the physics world that the fixture's runtime has.
    Runtime bare;
    LogCapture log;
    bare.createEntity("lonely").addComponent<BoxCollider>();
    EXPECT_TRUE(log.containsFragment(LogLevel::Error, "'lonely': the runtime has no PhysicsWorld"));
}

// A long nearest-hit ray is cast in stretches: whatever stretch a surface falls in, on a seam
// between two or far out, the nearest hit and its distance are those of one straight ray.
TEST_F(PhysicsTest, ANearestHitIsFoundInEveryStretchOfALongRay) {
    struct Case {
        float surface;  // metres from the origin to the box's near face
        float maxDistance;
        bool hit;
    };
    // Three surfaces crowd around 32 m, just short of it, on it and just past it, so that a hit on
    // a seam is neither lost nor shifted. The last case puts the surface at 700 with a limit of
    // 650, so the ray must end without a hit.
    const Case cases[] = {
        {5, 1000, true},     {31.999f, 1000, true}, {32.0f, 1000, true}, {32.004f, 1000, true},
        {127.99f, 1000, true}, {300, 1000, true},  {700, 1000, true},    {700, 650, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.surface);
        // A new world for each case, so that no nearer box from an earlier one blocks the ray.
        engine::Runtime rt;
        auto& world = rt.addSystem(std::make_unique<engine::PhysicsWorld>());
        engine::Entity& far = rt.createEntity("far");
        // Stretches the scene far past the box. Its near face is at least 5 + 2000 - 2 = 2003 m
        // out, beyond the limit in each case, so it must never be the hit.
        far.transform().setPosition({0, 0, k.surface + 2000});
        far.addComponent<engine::BoxCollider>().setSize({4, 4, 4});
        engine::Entity& e = rt.createEntity("box");
        // The box is 1 m deep, so its centre goes half a metre behind the wanted surface.
        e.transform().setPosition({0, 0, k.surface + 0.5f});
        e.addComponent<engine::BoxCollider>().setSize({4, 4, 1});
        const auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, k.maxDistance);
        ASSERT_EQ(hit.has_value(), k.hit);
        if (!hit) continue;
        EXPECT_EQ(hit->entity(), &e);
        EXPECT_NEAR(hit->distance, k.surface, 1e-3f);
        EXPECT_NEAR(hit->point.z, k.surface, 1e-3f);
    }
}
