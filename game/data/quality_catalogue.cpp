/*
 * Turns a saved number, a name or a device's traits into a quality step; the casts rely on Quality
 * counting from 0 without gaps.
 */
#include "game/data/quality_catalogue.h"

#include <algorithm>
#include <cctype>

std::optional<Quality> QualityCatalogue::fromStored(int stored) {
    if (stored < 0 || stored >= static_cast<int>(kSteps.size())) return std::nullopt;
    return static_cast<Quality>(stored);
}

std::optional<Quality> QualityCatalogue::named(std::string_view name) {
    const auto same = [name](std::string_view row) {
        return row.size() == name.size() && std::equal(row.begin(), row.end(), name.begin(), [](char a, char b) {
                   // tolower is undefined for negative char values, hence the unsigned cast.
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (const QualityStep& s : kSteps) {
        if (same(s.name)) return s.quality;
    }
    return std::nullopt;
}

Quality QualityCatalogue::lower(Quality q) {
    return q == Quality::Low ? q : static_cast<Quality>(static_cast<int>(q) - 1);
}

Quality QualityCatalogue::next(Quality q) {
    return static_cast<Quality>((static_cast<int>(q) + 1) % static_cast<int>(kSteps.size()));
}

Quality QualityCatalogue::forDevice(const DeviceTraits& device) {
    // Order decides: without a CPU rasteriser, 4 cores and 3 GB pass both Low rows, then 4 < 6
    // returns Medium.
    for (const DeviceRule& r : kDeviceRules) {
        const bool cpu = r.cpu && device.cpuRasteriser;
        const bool fewCores = device.cores > 0 && device.cores < r.fewerCoresThan;
        const bool littleMemory = device.memoryGb > 0 && device.memoryGb < r.lessMemoryThan;
        // A limit of 0 needs this guard: every known screen exceeds it, whereas no known core
        // count falls below it.
        const bool bigScreen = r.morePixelsThan > 0 && device.screenPixels > r.morePixelsThan;
        if (cpu || fewCores || littleMemory || bigScreen) return r.start;
    }
    return Quality::High;
}
