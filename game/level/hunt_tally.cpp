/*
 * Counts shots and the first hit of each, and turns the counts into the debrief text; recordShot()
 * opens a shot and recordHit() closes it, so a hit before the first shot, or a second one on the
 * same shot, is dropped.
 */
#include "game/level/hunt_tally.h"

#include <algorithm>
#include <cmath>

void HuntTally::recordShot() {
    ++shots_;
    shotCounted_ = false;
}

void HuntTally::recordHit(std::string_view zone, float metres) {
    if (shotCounted_) return;
    shotCounted_ = true;
    ++hits_;
    const auto* named = std::find(kZoneNames.begin(), kZoneNames.end(), zone);
    // The place in kZoneNames is the Zone value, so both must keep one order.
    const Zone z = named == kZoneNames.end() ? Zone::Body : static_cast<Zone>(named - kZoneNames.begin());
    ++byZone_[static_cast<std::size_t>(z)];
    longest_ = std::max(longest_, metres);
}

int HuntTally::accuracyPercent() const {
    return shots_ == 0 ? 0 : static_cast<int>(std::lround(100.0 * hits_ / shots_));
}

std::array<std::string, 2> HuntTally::debrief() const {
    return {"Shots " + std::to_string(shots_) + "   Hits " + std::to_string(hits_) + "   Accuracy " +
                std::to_string(accuracyPercent()) + " %",
            "Longest " + std::to_string(std::lround(longest_)) + " m   Vitals " +
                std::to_string(hitsIn(Zone::Vitals)) + "   Headshots " + std::to_string(hitsIn(Zone::Head))};
}
