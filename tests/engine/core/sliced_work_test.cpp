// Start-up's leftovers done a slice at a time: each slice stops starting jobs once its budget
// is spent (on the given clock, here one the jobs move), but always does one; order is kept.
#include "engine/core/sliced_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SlicedWork;

namespace {

// A queue on a clock that only its jobs move: each job takes `cost` seconds and notes its name.
struct Fixture {
    double now = 0;
    std::vector<std::string> ran;
    SlicedWork work{[this] { return now; }};
    void add(const std::string& name, double cost) {
        work.add([this, name, cost] {
            ran.push_back(name);
            now += cost;
        });
    }
};

}  // namespace

TEST(SlicedWork, ASliceStartsJobsUntilItsBudgetIsSpentAndAtLeastOne) {
    struct Case {
        const char* what;
        std::vector<double> costs;
        double budget;
        std::vector<size_t> slices;  // jobs run by each slice until none waits
    };
    const std::vector<Case> cases = {
        {"short jobs share a slice", {0.002, 0.002, 0.002, 0.002, 0.002}, 0.005, {3, 2}},
        {"a job longer than the budget runs alone", {0.03, 0.001, 0.001}, 0.008, {1, 2}},
        {"no budget still does one a slice", {0.001, 0.001, 0.001}, 0, {1, 1, 1}},
        {"one job that spends the budget exactly ends the slice", {0.004, 0.001}, 0.004, {1, 1}},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (size_t i = 0; i < c.costs.size(); ++i) f.add(std::to_string(i), c.costs[i]);
        std::vector<size_t> slices;
        while (f.work.pending() > 0) slices.push_back(f.work.runSlice(c.budget));
        EXPECT_EQ(slices, c.slices) << c.what;
        EXPECT_EQ(f.ran.size(), c.costs.size()) << c.what;
        EXPECT_EQ(f.work.runSlice(c.budget), 0u) << c.what << ": nothing left";
    }
}

TEST(SlicedWork, JobsRunInTheirOrderAndOnesAddedByAJobComeAfterTheWaitingOnes) {
    Fixture f;
    f.add("a", 0);
    f.work.add([&f] {
        f.ran.push_back("b");
        f.add("b's follow-up", 0);
    });
    f.add("c", 0);
    f.work.runSlice(1);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"a", "b", "c", "b's follow-up"}));

    Fixture g;
    for (const char* name : {"x", "y", "z"}) g.add(name, 1.0);
    g.work.add([&g] { g.add("late", 1.0); });
    g.work.finish();
    EXPECT_EQ(g.ran, (std::vector<std::string>{"x", "y", "z", "late"}))
        << "finish ignores the budget and runs what jobs add";
    EXPECT_EQ(g.work.pending(), 0u);
}
