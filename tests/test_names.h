#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testnames {

/// Names a value-parameterised case by its printed form (its PrintTo): letters and digits kept,
/// every run of anything else one underscore, so "pitch 0.5" is listed as pitch_0_5.
struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name;
        for (const char ch : ::testing::PrintToString(info.param)) {
            if (std::isalnum(static_cast<unsigned char>(ch))) {
                name += ch;
            } else if (!name.empty() && name.back() != '_') {
                name += '_';
            }
        }
        while (!name.empty() && name.back() == '_') name.pop_back();
        return name.empty() ? "case" + std::to_string(info.index) : name;
    }
};

}  // namespace testnames
