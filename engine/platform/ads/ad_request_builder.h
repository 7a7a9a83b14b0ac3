#pragma once
#include <string>

#include "engine/platform/ads/ad_request.h"

namespace engine {

/// Builds a mobile-ads request step by step; each call returns the builder for chaining.
class AdRequestBuilder {
  public:
    /// A device that always gets test ads.
    AdRequestBuilder& addTestDevice(const std::string& deviceId);
    AdRequestBuilder& addKeyword(const std::string& keyword);
    AdRequestBuilder& setGender(AdGender gender);
    AdRequestBuilder& setBirthday(AdDate date);
    AdRequestBuilder& tagForChildDirectedTreatment(bool childDirected);
    /// A network extra: key and value passed through untouched.
    AdRequestBuilder& addExtra(const std::string& key, const std::string& value);
    AdRequest build() const { return request_; }

  private:
    AdRequestBuilder& add(std::string what, std::string value);
    AdRequest request_;
};

}  // namespace engine
