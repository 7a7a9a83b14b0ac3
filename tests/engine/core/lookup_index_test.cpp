#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

class Shape : public Behavior {};
class Round : public Shape {};
class Square : public Shape {};
class Unrelated : public Behavior {};

template <class T>
std::vector<std::string> namesOf(const Runtime& rt, bool includeInactive = false) {
    std::vector<std::string> out;
    rt.objectsOfType<T>().forEach([&out](T& t) { out.push_back(t.entity().name()); }, includeInactive);
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

// Asked before or after the components exist, a type's list holds the components of that type
// and of types derived from it, in the order they were attached (a component added later to an
// older entity comes after), and nothing else.
TEST(ComponentIndexTest, ListsEachTypeAndItsDerivedTypesInCreationOrder) {
    for (bool askFirst : {true, false}) {
        SCOPED_TRACE(askFirst ? "asked before" : "asked after");
        Runtime rt;
        if (askFirst) namesOf<Shape>(rt);
        Entity& a = rt.createEntity("a");
        a.addComponent<Round>();
        rt.createEntity("b").addComponent<Square>();
        rt.createEntity("u").addComponent<Unrelated>();
        rt.createEntity("c").addComponent<Shape>();
        a.addComponent<Square>();
        EXPECT_EQ(namesOf<Shape>(rt), (Names{"a", "b", "c", "a"}));
        EXPECT_EQ(namesOf<Square>(rt), (Names{"b", "a"}));
        EXPECT_EQ(namesOf<Round>(rt), (Names{"a"}));
        EXPECT_EQ(rt.findObjectOfType<Square>(), rt.find("b")->getComponent<Square>());
        EXPECT_EQ(rt.findObjectsOfType<Shape>().size(), 4u);
    }
}

// The lists follow destroys (passed by from the request on, gone after the frame), inactive
// entities (seen only when asked) and instantiated copies.
TEST(ComponentIndexTest, KeepsCurrentThroughDestroyDeactivateAndCopies) {
    Runtime rt;
    Entity& a = rt.createEntity("a");
    Round& ra = a.addComponent<Round>();
    Entity& b = rt.createEntity("b");
    b.addComponent<Round>();
    Entity& c = rt.createEntity("c");
    c.addComponent<Round>();
    rt.step(0.1f);

    rt.destroy(ra);
    rt.destroy(c);
    EXPECT_EQ(namesOf<Round>(rt), (Names{"b"}));
    rt.step(0.1f);
    EXPECT_EQ(namesOf<Round>(rt, true), (Names{"b"}));
    EXPECT_EQ(a.getComponent<Round>(), nullptr);

    b.setActive(false);
    EXPECT_EQ(namesOf<Round>(rt), Names{});
    EXPECT_EQ(namesOf<Round>(rt, true), (Names{"b"}));
    EXPECT_EQ(rt.findObjectOfType<Round>(), nullptr);
    b.setActive(true);
    rt.instantiate(b).setName("copy");
    EXPECT_EQ(namesOf<Round>(rt), (Names{"b", "copy"}));
}

// A visit passes by what is destroyed during it (a component, or an entity with its children)
// and leaves components added during it for the next visit.
TEST(ComponentIndexTest, AVisitSkipsWhatItsCallsDestroyAndDefersWhatTheyAdd) {
    Runtime rt;
    Entity& first = rt.createEntity("first");
    first.addComponent<Round>();
    Entity& parent = rt.createEntity("parent");
    parent.addComponent<Round>();
    rt.createEntity("child", &parent.transform()).addComponent<Round>();
    Entity& last = rt.createEntity("last");
    Round& lastRound = last.addComponent<Round>();

    Names seen;
    rt.objectsOfType<Round>().forEach([&](Round& r) {
        seen.push_back(r.entity().name());
        if (&r.entity() != &first) return;
        rt.destroy(parent);
        rt.destroy(lastRound);
        for (int i = 0; i < 64; ++i) rt.createEntity("new").addComponent<Round>();
    });
    EXPECT_EQ(seen, (Names{"first"}));
    rt.step(0.1f);
    const Names after = namesOf<Round>(rt);
    ASSERT_EQ(after.size(), 65u);
    EXPECT_EQ(after.front(), "first");
    EXPECT_EQ(after.back(), "new");
}

// Finding by name and tag follows renames, retags, deactivation and destroys, answers in
// creation order, and a path starts at a root of that name.
TEST(EntityIndexTest, FindsByNameTagAndPathAsTheyChange) {
    Runtime rt;
    Entity& older = rt.createEntity("older");
    Entity& newer = rt.createEntity("x");
    Entity& root = rt.createEntity("rig");
    Entity& innerRig = rt.createEntity("rig", &newer.transform());
    Entity& part = rt.createEntity("part", &root.transform());
    older.setTag("Deer");
    newer.setTag("Deer");

    EXPECT_EQ(rt.find("x"), &newer);
    older.setName("x");
    EXPECT_EQ(rt.find("x"), &older) << "the older of two of a name comes first";
    EXPECT_EQ(rt.find("older"), nullptr);
    EXPECT_EQ(rt.find("rig/part"), &part);
    EXPECT_EQ(rt.findWithTag("Deer"), &older);
    EXPECT_EQ(rt.findAllWithTag("Deer"), (std::vector<Entity*>{&older, &newer}));

    older.setActive(false);
    EXPECT_EQ(rt.find("x"), &newer);
    EXPECT_EQ(rt.findWithTag("Deer"), &newer);
    newer.setTag("Untagged");
    EXPECT_EQ(rt.findWithTag("Deer"), nullptr);
    EXPECT_EQ(rt.findAllWithTag("Untagged").size(), 4u);
    rt.destroy(root);
    EXPECT_EQ(rt.find("rig/part"), nullptr) << "destroy requested: no longer found";
    rt.step(0.1f);
    EXPECT_EQ(rt.find("part"), nullptr);
    EXPECT_EQ(rt.find("rig"), &innerRig);
    EXPECT_EQ(rt.find("rig/part"), nullptr) << "a path starts at a root";
}
