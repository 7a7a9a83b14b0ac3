#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instances.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"

using namespace engine;

namespace {

TEST(Matrix4, PerspectiveMapsTheClipRangeAndTrsUndoesWithItsInverse) {
    const Matrix4 p = Matrix4::perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    EXPECT_NEAR(p.projectPoint({0, 0, 0.3f}).z, -1, 1e-4);
    EXPECT_NEAR(p.projectPoint({0, 0, 1000}).z, 1, 1e-3);
    EXPECT_NEAR(p.projectPoint({0, 0, 10}).x, 0, 1e-6);
    // Left-handed: +X is on the right of the picture, +Y at the top.
    EXPECT_GT(p.projectPoint({1, 1, 10}).x, 0);
    EXPECT_GT(p.projectPoint({1, 1, 10}).y, 0);
    const Matrix4 m = Matrix4::trs({3, -2, 5}, Quaternion::euler(20, 70, -10), {2, 2, 2});
    const Vector3 q = (m.inverse() * m).transformPoint({1, 2, 3});
    EXPECT_NEAR(q.x, 1, 1e-4);
    EXPECT_NEAR(q.y, 2, 1e-4);
    EXPECT_NEAR(q.z, 3, 1e-4);
    // The view matrix puts what the eye looks at straight ahead.
    const Quaternion look = Quaternion::lookRotation(Vector3{1, 0, 1}.normalized());
    const Vector3 ahead = Matrix4::view({0, 1, 0}, look).transformPoint({5, 1, 5});
    EXPECT_NEAR(ahead.x, 0, 1e-4);
    EXPECT_NEAR(ahead.y, 0, 1e-4);
    EXPECT_NEAR(ahead.z, std::sqrt(50.0f), 1e-4);
}

// Every triangle the builder makes must face away from the solid's inside, or the renderer's
// back-face culling would hide it.
TEST(MeshBuilder, EverySolidFacesOutward) {
    struct Case {
        const char* name;
        void (*add)(MeshBuilder&);
        Vector3 inside;
    };
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.box({1, 2, 3}, {2, 1, 4}); }, {1, 2, 3}},
        {"sphere", [](MeshBuilder& b) { b.sphere({0, 1, 0}, {1, 0.5f, 2}, 9, 5); }, {0, 1, 0}},
        {"cylinder", [](MeshBuilder& b) { b.cylinder({0, 0, 0}, 1, 0.5f, 2, 7); }, {0, 1, 0}},
        {"cone", [](MeshBuilder& b) { b.cylinder({0, 0, 0}, 1, 0, 2, 7); }, {0, 0.5f, 0}},
        {"placed box",
         [](MeshBuilder& b) { b.place({5, 0, 0}, Quaternion::euler(30, 45, 10), {1, 2, 1}).box({0, 0, 0}, {1, 1, 1}); },
         {5, 0, 0}},
    };
    for (const Case& c : cases) {
        MeshBuilder b;
        c.add(b);
        const auto mesh = b.build(c.name);
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        ASSERT_GT(idx.size(), 0u) << c.name;
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vector3 a = v[idx[i]].position, bb = v[idx[i + 1]].position, cc = v[idx[i + 2]].position;
            const Vector3 face = Vector3::cross(bb - a, cc - a);
            if (face.sqrMagnitude() < 1e-12f) continue;  // the poles of a sphere
            EXPECT_GT(Vector3::dot(face, (a + bb + cc) / 3 - c.inside), 0) << c.name << " triangle " << i / 3;
        }
    }
}

TEST(MeshBuilder, HeightfieldFacesUpAndFollowsTheHeights) {
    MeshBuilder b;
    b.heightfield({0, 1, 2, 0, 1, 2}, 3, 2, {10, 0, 20}, 2, [](Vector3, Vector3) { return Color::white(); });
    const auto mesh = b.build("ground");
    ASSERT_EQ(mesh->triangleCount(), 4u);
    for (size_t i = 0; i < mesh->indices().size(); i += 3) {
        const auto& v = mesh->vertices();
        const Vector3 a = v[mesh->indices()[i]].position, c = v[mesh->indices()[i + 2]].position;
        const Vector3 face = Vector3::cross(v[mesh->indices()[i + 1]].position - a, c - a);
        EXPECT_GT(face.y, 0);
    }
    EXPECT_EQ(mesh->vertices()[2].position, (Vector3{14, 2, 20}));
}

TEST(Mesh, TrianglesPointingPastTheVerticesAreDropped) {
    Mesh m("broken", std::vector<MeshVertex>(3), {0, 1, 2, 0, 1, 7});
    EXPECT_EQ(m.triangleCount(), 1u);
}

TEST(Mesh, OnlyADrawOnlyMeshFreesItsArraysAndKeepsItsFigures) {
    std::vector<MeshVertex> corners(3);
    corners[1].position = {2, 0, 0};
    corners[2].position = {0, 0, 2};
    for (const bool drawOnly : {false, true}) {
        const Mesh m("ground", corners, {0, 1, 2}, drawOnly);
        const Vector3 centre = m.boundsCenter();
        m.releaseUploaded();
        EXPECT_EQ(m.vertices().empty(), drawOnly) << drawOnly;
        EXPECT_EQ(m.indices().empty(), drawOnly) << drawOnly;
        // What the renderer reads each frame stays.
        EXPECT_EQ(m.triangleCount(), 1u) << drawOnly;
        EXPECT_EQ(m.boundsCenter(), centre) << drawOnly;
    }
}

class Queue : public ::testing::Test {
protected:
    Queue() {
        Entity& eye = runtime.createEntity("Camera");
        camera = &eye.addComponent<Camera>();
        cube = MeshBuilder().box({0, 0, 0}, {1, 1, 1}).build("cube");
        ball = MeshBuilder().sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}).build("ball");
        red = makeMaterial("red", Color::red());
        auto glass = std::make_shared<Material>();
        glass->transparent = true;
        this->glass = glass;
    }
    MeshRenderer& add(Vector3 at, std::shared_ptr<const Mesh> mesh, std::shared_ptr<const Material> material = {}) {
        Entity& e = runtime.createEntity("Thing");
        e.transform().setPosition(at);
        return e.addComponentWith<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = std::move(mesh);
            r.material = std::move(material);
        });
    }
    float detailScale = 1;

    RenderQueue& build() {
        std::vector<MeshRenderer*> all = runtime.findObjectsOfType<MeshRenderer>(true);
        CameraView view = CameraView::of(*camera, 16.0f / 9.0f);
        view.detailScale = detailScale;
        queue.build(all, view, runtime.findObjectsOfType<MeshInstances>(true));
        return queue;
    }
    Runtime runtime;
    Camera* camera = nullptr;
    std::shared_ptr<const Mesh> cube, ball;
    std::shared_ptr<const Material> red, glass;
    RenderQueue queue;
};

TEST_F(Queue, SameMeshAndMaterialShareOneBatch) {
    for (int i = 0; i < 50; ++i) add({static_cast<float>(i % 5) - 2, 0, 10.0f + static_cast<float>(i)}, cube);
    add({0, 0, 10}, cube, red);
    add({1, 0, 10}, ball);
    build();
    ASSERT_EQ(queue.opaque().size(), 3u);
    const auto plainCubes = std::find_if(queue.opaque().begin(), queue.opaque().end(),
                                         [&](const RenderBatch& b) { return b.mesh == cube && !b.material; });
    ASSERT_NE(plainCubes, queue.opaque().end());
    EXPECT_EQ(plainCubes->instances.size(), 50u);
    EXPECT_EQ(queue.instanceCount(), 52u);
}

TEST_F(Queue, LeavesOutWhatTheCameraCannotOrMustNotSee) {
    add({0, 0, 10}, cube);  // seen
    add({0, 0, -10}, cube);  // behind
    add({300, 0, 10}, cube);  // far off to the side
    add({0, 0, 1200}, cube);  // past the far plane
    add({0, 0, 10}, cube).entity().setLayer(5);
    add({0, 0, 10}, cube).setEnabled(false);
    add({0, 0, 10}, cube).entity().setActive(false);
    add({0, 0, 10}, nullptr);
    add({0, 0, 60}, cube).drawDistance = 40;
    add({0, 0, 30}, cube).drawDistance = 40;  // seen
    camera->cullingMask &= ~(1u << 5);
    build();
    EXPECT_EQ(queue.instanceCount(), 2u);
}

TEST_F(Queue, FarRenderersUseTheirLowDetailMesh) {
    for (float z : {10.0f, 80.0f}) {
        MeshRenderer& r = add({0, 0, z}, ball);
        r.lowDetailMesh = cube;
        r.lowDetailDistance = 50;
    }
    build();
    ASSERT_EQ(queue.opaque().size(), 2u);
    EXPECT_EQ(queue.opaque()[0].mesh, ball);
    EXPECT_EQ(queue.opaque()[1].mesh, cube);
}

// A detail scale under 1 brings every renderer's switches nearer: at half, a prop that shows to
// 40 m is gone at 30 m, and a ball that keeps its own mesh to 50 m is a cube at 30 m.
TEST_F(Queue, TheDetailScaleBringsDrawAndLowDetailDistancesNearer) {
    add({0, 0, 30}, cube).drawDistance = 40;
    add({0, 0, 10}, cube).drawDistance = 40;
    MeshRenderer& far = add({0, 0, 30}, ball);
    far.lowDetailMesh = cube;
    far.lowDetailDistance = 50;
    struct Case {
        float scale;
        size_t instances;
        bool ballDrawn;
    };
    for (const Case c : {Case{1, 3, true}, Case{0.5f, 2, false}}) {
        SCOPED_TRACE(c.scale);
        detailScale = c.scale;
        build();
        EXPECT_EQ(queue.instanceCount(), c.instances);
        const bool ball = std::any_of(queue.opaque().begin(), queue.opaque().end(),
                                      [&](const RenderBatch& b) { return b.mesh == this->ball; });
        EXPECT_EQ(ball, c.ballDrawn);
    }
}

// Three steps by distance, each switch counted at the view's detail share; a renderer that
// asks for it draws one step coarser where the share is low enough, as far as it has steps.
TEST(MeshRenderer, DrawsTheStepItsDistanceReachesOrOneCoarserAtALowShare) {
    const auto fine = MeshBuilder().sphere({0, 0, 0}, {1, 1, 1}, 12, 8).build("fine");
    const auto coarse = MeshBuilder().sphere({0, 0, 0}, {1, 1, 1}, 6, 4).build("coarse");
    const auto coarsest = MeshBuilder().box({0, 0, 0}, {2, 2, 2}).build("coarsest");
    Runtime runtime;
    MeshRenderer& three = runtime.createEntity("Three").addComponent<MeshRenderer>();
    three.mesh = fine;
    three.lowDetailMesh = coarse;
    three.lowDetailDistance = 50;
    three.lowestDetailMesh = coarsest;
    three.lowestDetailDistance = 200;
    three.coarserAtShare = 0.5f;
    MeshRenderer& two = runtime.createEntity("Two").addComponent<MeshRenderer>();
    two.mesh = fine;
    two.lowDetailMesh = coarse;
    two.lowDetailDistance = 50;
    two.coarserAtShare = 0.5f;
    struct Case {
        const MeshRenderer* renderer;
        float distance, share;
        const std::shared_ptr<const Mesh>* drawn;
    };
    const Case cases[] = {
        {&three, 10, 1, &fine},      {&three, 60, 1, &coarse},      {&three, 250, 1, &coarsest},
        {&three, 30, 0.6f, &fine},   {&three, 40, 0.6f, &coarse},   {&three, 130, 0.6f, &coarsest},
        {&three, 0, 0.5f, &coarse},  {&three, 30, 0.5f, &coarsest}, {&three, 500, 0.4f, &coarsest},
        {&two, 0, 0.4f, &coarse},    {&two, 500, 0.4f, &coarse},    {&two, 10, 1, &fine},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.renderer->meshAt(c.distance, c.share)->name(), (*c.drawn)->name())
            << c.renderer->entity().name() << " at " << c.distance << " m, share " << c.share;
    }
    MeshRenderer& plain = runtime.createEntity("Plain").addComponent<MeshRenderer>();
    plain.mesh = fine;
    plain.coarserAtShare = 0.5f;
    EXPECT_EQ(plain.meshAt(500, 0.1f), fine) << "nothing coarser to draw";
}

// A far plane nearer than the camera's own leaves out what lies past it.
TEST_F(Queue, AViewOfANearerFarPlaneLeavesOutWhatLiesPastIt) {
    add({0, 0, 100}, cube);
    add({0, 0, 200}, cube);
    add({0, 0, 700}, cube);
    camera->farClip = 1000;
    for (const auto& [farPlane, seen] : {std::pair{0.0f, 3u}, std::pair{150.0f, 1u}, std::pair{2000.0f, 3u}}) {
        queue.build(runtime.findObjectsOfType<MeshRenderer>(true), CameraView::of(*camera, 16.0f / 9.0f, farPlane));
        EXPECT_EQ(queue.instanceCount(), seen) << "far plane " << farPlane;
    }
}

TEST_F(Queue, TransparentBatchesDrawFarthestFirstAfterTheOpaque) {
    add({0, 0, 10}, cube, glass);
    add({0, 0, 40}, ball, glass);
    add({0, 0, 20}, cube);
    build();
    ASSERT_EQ(queue.transparent().size(), 2u);
    EXPECT_EQ(queue.transparent()[0].mesh, ball);
    EXPECT_EQ(queue.opaque().size(), 1u);
}

// The depth test can only turn a hidden pixel away before it is shaded if what hides it was
// drawn first: opaque batches nearest first, each batch's instances near to far. Blending needs
// the reverse: transparent batches and their instances far to near.
TEST_F(Queue, OpaqueDrawsNearToFarAndTransparentFarToNear) {
    struct Placed {
        const char* material;
        bool transparent;
        std::vector<float> z;  // metres ahead of the camera, in the order the renderers are made
    };
    const Placed placed[] = {
        {"far group", false, {90, 60, 75}},
        {"near group", false, {30, 8, 50, 12}},
        {"middle", false, {20}},
        {"lone far", false, {200}},
        {"far glass", true, {40, 70}},
        {"near glass", true, {15, 25, 5}},
    };
    std::vector<std::shared_ptr<const Material>> materials;
    for (const Placed& p : placed) {
        auto m = std::make_shared<Material>();
        m->name = p.material;
        m->transparent = p.transparent;
        materials.push_back(m);
        for (float z : p.z) add({0, 0, z}, cube, m);
    }
    build();
    const auto names = [](const std::vector<RenderBatch>& batches) {
        std::vector<std::string> n;
        for (const RenderBatch& b : batches) n.push_back(b.material->name);
        return n;
    };
    EXPECT_EQ(names(queue.opaque()), (std::vector<std::string>{"near group", "middle", "far group", "lone far"}));
    EXPECT_EQ(names(queue.transparent()), (std::vector<std::string>{"far glass", "near glass"}));
    for (const auto* list : {&queue.opaque(), &queue.transparent()}) {
        const bool nearFirst = list == &queue.opaque();
        for (const RenderBatch& b : *list) {
            ASSERT_EQ(b.instances.size(), b.distances.size()) << b.material->name;
            for (size_t i = 0; i < b.instances.size(); ++i) {
                // Each matrix moved with its distance: the cube's nearest face is 0.5 m before its middle.
                EXPECT_NEAR(b.instances[i](2, 3) - 0.5f * std::sqrt(3.0f), b.distances[i], 1e-3f) << b.material->name;
                if (i == 0) continue;
                EXPECT_EQ(nearFirst, b.distances[i - 1] <= b.distances[i]) << b.material->name << " instance " << i;
            }
            EXPECT_FLOAT_EQ(b.nearestDistance, *std::min_element(b.distances.begin(), b.distances.end()));
        }
    }
}

TEST_F(Queue, NearAndFarInstancesOfOneMeshAreDrawnByTheirOwnShaderBuild) {
    auto tree = std::make_shared<Material>();
    tree->sway = 0.01f;
    for (float z : {10.0f, 30.0f, 70.0f, 120.0f}) add({0, 0, z}, ball, tree);
    std::vector<MeshRenderer*> all = runtime.findObjectsOfType<MeshRenderer>(true);
    queue.build(all, CameraView::of(*camera, 16.0f / 9.0f), {}, {60, 0});
    ASSERT_EQ(queue.opaque().size(), 2u);
    EXPECT_EQ(queue.opaque()[0].instances.size(), 2u);
    EXPECT_EQ(queue.opaque()[0].shading, MeshShading{});
    EXPECT_EQ(queue.opaque()[1].instances.size(), 2u);
    EXPECT_EQ(queue.opaque()[1].shading,
              (MeshShading{static_cast<uint8_t>(MeshShading::Detail | MeshShading::VertexLit)}));
}

// Instance sets join the batch of their mesh and material with the groups the camera sees, and
// their batches draw first (small things on the ground spare it the hidden pixels).
TEST_F(Queue, InstanceSetsDrawTheGroupsInViewWithTheRenderersOfTheirMesh) {
    add({0, 0, 10}, ball);
    add({0, 0, 10}, cube);
    std::vector<Vector3> eyes;
    auto& set = runtime.createEntity("Set").addComponentWith<MeshInstances>([&](MeshInstances& m) {
        m.mesh = cube;
        m.beforeDraw = [&eyes](Vector3 eye) { eyes.push_back(eye); };
    });
    camera->transform().setPosition({0, 0, -1});
    const struct {
        Vector3 centre;
        int count;
    } groups[] = {{{0, 0, 20}, 3}, {{0, 0, -20}, 4}, {{0, 0, 40}, 0}, {{300, 0, 10}, 5}, {{3, 0, 30}, 2}};
    for (const auto& g : groups) {
        set.beginGroup();
        for (int i = 0; i < g.count; ++i) set.addInstance(Matrix4::trs(g.centre + Vector3{0, static_cast<float>(i), 0}, {}, Vector3::one()));
        set.endGroup(g.centre, 2);
    }
    EXPECT_EQ(set.groups.size(), 4u) << "an empty group is dropped";
    build();
    ASSERT_EQ(queue.opaque().size(), 2u);
    ASSERT_EQ(queue.opaque()[0].mesh, cube) << "the set's batch first, though the ball is as near";
    const std::vector<Matrix4>& drawn = queue.opaque()[0].instances;
    ASSERT_EQ(drawn.size(), 1u + 3 + 2) << "the renderer and the groups ahead";
    // Near to far: the renderer at 10 m, the group at 20 m, the one at 30 m; each group's own
    // instances in their order.
    const float expected[][2] = {{10, 0}, {20, 0}, {20, 1}, {20, 2}, {30, 0}, {30, 1}};
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i](2, 3), expected[i][0]) << i;
        EXPECT_EQ(drawn[i](1, 3), expected[i][1]) << i;
    }
    EXPECT_EQ(eyes, std::vector<Vector3>{Vector3(0, 0, -1)}) << "laid out for the camera's eye first";

    set.entity().setLayer(5);
    camera->cullingMask &= ~(1u << 5);
    EXPECT_EQ(build().instanceCount(), 2u) << "a layer the camera does not draw";
    EXPECT_EQ(eyes.size(), 1u) << "and no layout for it";
    set.entity().setLayer(0);
    set.setEnabled(false);
    EXPECT_EQ(build().instanceCount(), 2u) << "switched off";
    set.setEnabled(true);
    set.clear();
    EXPECT_EQ(build().instanceCount(), 2u) << "emptied";
}

TEST_F(Queue, BatchesOfMeshesNoLongerDrawnAreDropped) {
    MeshRenderer& r = add({0, 0, 10}, ball);
    build();
    std::weak_ptr<const Mesh> watched = ball;
    r.mesh = cube;
    ball.reset();
    build();
    EXPECT_TRUE(watched.expired()) << "the queue must not keep a mesh nobody draws alive";
}

}  // namespace

namespace {

// A renderer's placement is kept between frames, and follows every move that changes it: its
// own, a parent's, a new mesh.
TEST_F(Queue, APlacementFollowsItsTransformItsParentAndItsMesh) {
    MeshRenderer& r = add({0, 0, 10}, ball);
    Entity& parent = runtime.createEntity("Parent");
    r.entity().transform().setParent(&parent.transform());
    const auto centre = [&r] { return r.placement().centre; };
    EXPECT_NEAR(centre().z, 10, 1e-4f);
    EXPECT_NEAR(r.placement().radius, 0.5f, 1e-4f);

    r.entity().transform().setPosition({0, 0, 12});
    EXPECT_NEAR(centre().z, 12, 1e-4f) << "its own move";
    parent.transform().setPosition({3, 0, 0});
    EXPECT_NEAR(centre().x, 3, 1e-4f) << "its parent's move";
    parent.transform().setLocalScale({2, 2, 2});
    EXPECT_NEAR(r.placement().radius, 1, 1e-4f) << "its parent's scale";
    EXPECT_NEAR(r.placement().world(0, 0), 2, 1e-4f);
    r.mesh = MeshBuilder().sphere({0, 0, 0}, {2, 2, 2}).build("big ball");
    EXPECT_NEAR(r.placement().radius, 4, 1e-4f) << "a new mesh";

    // Drawn where the placement says.
    camera->transform().setPosition({3, 0, 0});
    ASSERT_EQ(build().opaque().size(), 1u);
    EXPECT_NEAR(queue.opaque()[0].instances[0](0, 3), r.placement().world(0, 3), 1e-5f);
}

}  // namespace

namespace {

// Every build a renderer may draw with shows up once, wherever it stands and whether it is on:
// a tree far off still brings its near build, a switched-off pane of glass its own; what repeats
// a build with another mesh or material brings nothing more.
TEST_F(Queue, EveryBuildIsGatheredOnceWhateverTheRenderersState) {
    auto tree = std::make_shared<Material>();
    tree->sway = 0.01f;
    MeshRenderer& far = add({0, 0, 500}, ball, tree);
    far.lowDetailMesh = cube;
    far.lowDetailDistance = 45;
    add({0, 0, 5}, cube, red);  // the same builds again
    add({0, 0, -50}, cube, glass).setEnabled(false);
    add({0, 0, 5}, nullptr);  // nothing to draw

    const auto everyBuild = [&](float reach) {
        queue.buildEveryBuild(runtime.findObjectsOfType<MeshRenderer>(true), {60, 40}, reach);
    };
    everyBuild(1000);
    std::vector<std::tuple<std::string, uint8_t>> opaque;
    for (const RenderBatch& b : queue.opaque()) {
        EXPECT_EQ(b.instances.size(), 1u) << b.mesh->name();
        opaque.emplace_back(b.mesh->name(), b.shading.features);
    }
    const uint8_t farBuild = MeshShading::Detail | MeshShading::VertexLit;
    EXPECT_EQ(opaque, (std::vector<std::tuple<std::string, uint8_t>>{{"ball", MeshShading::Shadowed}, {"ball", farBuild}}));
    ASSERT_EQ(queue.transparent().size(), 2u) << "glass near and far";
    EXPECT_EQ(queue.transparent()[0].shading.features, MeshShading::Shadowed);

    // A camera that sees no farther than 50 m never meets the far builds.
    everyBuild(50);
    ASSERT_EQ(queue.opaque().size(), 1u);
    EXPECT_EQ(queue.opaque()[0].shading.features, MeshShading::Shadowed);
    EXPECT_EQ(queue.transparent().size(), 1u);

    // A frame's build afterwards starts afresh: only the two that are on and in view.
    EXPECT_EQ(build().instanceCount(), 2u);
}

}  // namespace

namespace {

// A material made once from its settings is one pointer: every renderer given it joins one batch.
TEST_F(Queue, RenderersSharingAMadeMaterialShareABatch) {
    const auto tree = makeMaterial({.name = "tree", .color = Color::green(), .sway = 0.01f});
    EXPECT_EQ(tree->name, "tree");
    EXPECT_FLOAT_EQ(tree->sway, 0.01f);
    EXPECT_FALSE(tree->transparent);
    for (float x : {-1.0f, 0.0f, 1.0f}) add({x, 0, 10}, ball, tree);
    ASSERT_EQ(build().opaque().size(), 1u);
    EXPECT_EQ(queue.opaque()[0].instances.size(), 3u);
}

}  // namespace
