/*
 * Checks when a transform tells its listener that something changed. Each case builds a small
 * parent and child in a fresh runtime, attaches a recorder to the child alone, makes one change
 * and compares what was heard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Notes the name of the entity behind the transform it is handed. A parent's move must therefore
// arrive as "child", the transform listened to, and not as the parent.
class Recorder final : public TransformListener {
  public:
    void transformChanged(Transform& t) override { told.push_back(t.entity().name()); }
    // Repeats are kept, so being told twice of one change fails the comparison.
    std::vector<std::string> told;
};

}  // namespace

// A listener hears every change of where its transform stands, its own or a parent's, and its
// entity's layer; nothing that leaves it where it was, and nothing once it is taken off.
TEST(TransformListenerTest, HearsMovesParentMovesAndLayerChanges) {
    struct Case {
        const char* what;
        std::function<void(Entity& parent, Entity& child)> change;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"own move", [](Entity&, Entity& c) { c.transform().setPosition({1, 0, 0}); }, {"child"}},
        {"own turn", [](Entity&, Entity& c) { c.transform().setEulerAngles({0, 90, 0}); }, {"child"}},
        {"own scale", [](Entity&, Entity& c) { c.transform().setLocalScale({2, 2, 2}); }, {"child"}},
        {"parent's move", [](Entity& p, Entity&) { p.transform().setPosition({0, 3, 0}); }, {"child"}},
        {"layer", [](Entity&, Entity& c) { c.setLayer(8); }, {"child"}},
        {"the same layer", [](Entity&, Entity& c) { c.setLayer(0); }, {}},
        {"taken off", [](Entity&, Entity& c) {
             c.transform().setListener(nullptr);
             c.transform().setPosition({5, 0, 0});
         }, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Runtime rt;
        Entity& parent = rt.createEntity("parent");
        Entity& child = rt.createEntity("child", &parent.transform());
        Recorder recorder;
        // Attached only after the child is created under its parent, so the setup itself is not
        // recorded.
        child.transform().setListener(&recorder);
        k.change(parent, child);
        EXPECT_EQ(recorder.told, k.told);
        // The recorder was declared after the runtime and is destroyed before it, so it is taken
        // off first; otherwise the child could be left pointing at a dead object.
        child.transform().setListener(nullptr);
    }
}
