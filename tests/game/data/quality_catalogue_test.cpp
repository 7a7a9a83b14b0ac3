// The quality steps: their names and order, the step a device starts on, and the saved choice.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/data/quality_catalogue.h"
#include "game/data/quality_choice.h"

// The first loop ties a step's enum number to its place in kSteps. The second compares neighbours,
// starting at 1 so that i - 1 stays in range.
TEST(QualityCatalogue, StepsAreInOrderAndEachStepDrawsNoMoreThanTheOneAbove) {
    for (size_t i = 0; i < QualityCatalogue::kSteps.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(QualityCatalogue::kSteps[i].quality), i);
    for (size_t i = 1; i < QualityCatalogue::kSteps.size(); ++i) {
        const QualityStep& low = QualityCatalogue::kSteps[i - 1];
        const QualityStep& high = QualityCatalogue::kSteps[i];
        SCOPED_TRACE(high.name);
        EXPECT_LE(low.renderScale, high.renderScale);
        // False counts as 0, so this fails when the lower step has shadows and the higher one does
        // not.
        EXPECT_LE(low.shadows, high.shadows);
        EXPECT_LE(low.grassDensity, high.grassDensity);
        EXPECT_LE(low.particleShare, high.particleShare);
        EXPECT_LE(low.detailDistanceScale, high.detailDistanceScale);
        // 0 sees as far as the camera: farthest of all.
        EXPECT_GT(low.viewDistance, 0) << "every step below High sees nearer";
        // Strictly nearer, where the other traits may be equal, with 0 let through on the upper
        // side: compared as a plain number it would be the smallest distance, not the farthest.
        EXPECT_TRUE(high.viewDistance == 0 || low.viewDistance < high.viewDistance);
    }
    const QualityStep& top = QualityCatalogue::step(Quality::High);
    EXPECT_EQ(top.renderScale, 1.0f) << "High is every effect at full size";
    EXPECT_TRUE(top.shadows);
    EXPECT_EQ(top.grassDensity, 1.0f);
    EXPECT_EQ(top.particleShare, 1.0f);
    EXPECT_EQ(top.viewDistance, 0.0f) << "as far as the camera sees";
}

// Upper and lower case both match, and an unknown or empty name gives no value. Stored numbers run
// 0..2, so -1 and 3 lie just outside. The next step after High wraps round to Low, while lower
// stops at Low.
TEST(QualityCatalogue, NamesStoredNumbersAndTheButtonsOrder) {
    EXPECT_EQ(QualityCatalogue::named("low"), Quality::Low);
    EXPECT_EQ(QualityCatalogue::named("MEDIUM"), Quality::Medium);
    EXPECT_EQ(QualityCatalogue::named("High"), Quality::High);
    EXPECT_EQ(QualityCatalogue::named("ultra"), std::nullopt);
    EXPECT_EQ(QualityCatalogue::named(""), std::nullopt);
    EXPECT_EQ(QualityCatalogue::fromStored(1), Quality::Medium);
    EXPECT_EQ(QualityCatalogue::fromStored(-1), std::nullopt);
    EXPECT_EQ(QualityCatalogue::fromStored(3), std::nullopt);
    EXPECT_EQ(QualityCatalogue::next(Quality::Low), Quality::Medium);
    EXPECT_EQ(QualityCatalogue::next(Quality::High), Quality::Low);
    EXPECT_EQ(QualityCatalogue::lower(Quality::High), Quality::Medium);
    EXPECT_EQ(QualityCatalogue::lower(Quality::Low), Quality::Low);
}

// One weak trait is enough: 16 cores and 32 GB do not lift a CPU rasteriser above Low, and 8 GB
// does not lift 4 cores above Medium. Traits left at their defaults do not lower the start.
TEST(QualityCatalogue, ADeviceStartsWhereItsWeakestTraitPutsIt) {
    struct Case {
        const char* what;
        DeviceTraits device;
        Quality start;
    };
    const Case cases[] = {
        {"nothing known", {}, Quality::High},
        {"a GPU, 8 cores, 8 GB, a phone's screen", {false, 8, 8, 2400 * 1080}, Quality::High},
        {"a CPU rasteriser however many cores", {true, 16, 32, 1280 * 720}, Quality::Low},
        {"2 cores", {false, 2, 8, 0}, Quality::Low},
        {"2 GB", {false, 8, 2, 0}, Quality::Low},
        {"4 cores", {false, 4, 8, 0}, Quality::Medium},
        {"a 4K screen", {false, 8, 8, 3840LL * 2160}, Quality::Medium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QualityCatalogue::forDevice(c.device), c.start);
    }
}

TEST(QualityChoice, TheDevicesStepUntilOneIsSavedThenTheSavedOne) {
    engine::Prefs::resetMemoryStore();
    QualityChoice::setDeviceStart(Quality::Medium);
    EXPECT_EQ(QualityChoice::current(), Quality::Medium);
    EXPECT_FALSE(engine::Prefs::hasKey("Quality")) << "reading writes nothing";
    QualityChoice::save(Quality::Low);
    // The fallback of -1 tells a missing key from Low, whose number is 0.
    EXPECT_EQ(engine::Prefs::getInt("Quality", -1), 0) << "kept as the step's number";
    QualityChoice::setDeviceStart(Quality::High);
    EXPECT_EQ(QualityChoice::current(), Quality::Low);
    engine::Prefs::setInt("Quality", 7);  // an old or damaged store
    // 7 is no step, so the saved number is passed over and the device's step, set to High above,
    // counts again.
    EXPECT_EQ(QualityChoice::current(), Quality::High);
}
