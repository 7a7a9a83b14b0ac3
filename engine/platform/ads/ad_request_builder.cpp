/*
 * Turns each targeting call into a text entry appended by add. Nothing is replaced: setting the
 * gender twice leaves both entries, in call order.
 */
#include "engine/platform/ads/ad_request_builder.h"

#include <array>
#include <cstdio>

namespace engine {
namespace {
// Indexed by the value of AdGender, so the order must match the enum.
constexpr std::array<const char*, 3> kGenderNames = {"unknown", "male", "female"};
}

AdRequestBuilder& AdRequestBuilder::add(std::string what, std::string value) {
    request_.entries.push_back({std::move(what), std::move(value)});
    return *this;
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(const std::string& deviceId) {
    return add("testDevice", deviceId);
}

AdRequestBuilder& AdRequestBuilder::addKeyword(const std::string& keyword) {
    return add("keyword", keyword);
}

AdRequestBuilder& AdRequestBuilder::setGender(AdGender gender) {
    return add("gender", kGenderNames[static_cast<std::size_t>(gender)]);
}

AdRequestBuilder& AdRequestBuilder::setBirthday(AdDate date) {
    char text[16];
    // Pads with zeros, so 2001, 2, 3 becomes 2001-02-03; longer text is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return add("birthday", text);
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool childDirected) {
    return add("childDirected", childDirected ? "true" : "false");
}

AdRequestBuilder& AdRequestBuilder::addExtra(const std::string& key, const std::string& value) {
    // Only the first equals sign separates: key a with value b=c is stored as a=b=c.
    return add("extra", key + "=" + value);
}

}  // namespace engine
