#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math/color.h"

namespace fw {

class ScreenText;

/// A number shown as text: the health, hunger and thirst read-outs. Each frame a changed number
/// is written, after `prefix`, into the ScreenText of the same entity in its general form (the
/// exact value, e.g. "37.5"; the player rounds it before it gets here). The text starts in
/// `textColor`; the player tints it afterwards to warn of low health or high hunger.
class ReadoutText : public engine::Behavior {
public:
    engine::Color textColor = engine::Color::white();
    std::string prefix;

    void onWake() override;
    void onLateFrame() override;

    /// The text as it reads now (prefix and number).
    std::string shownText() const;

protected:
    /// The number field of the concrete read-out.
    virtual float number() const = 0;

private:
    ScreenText* target() const;
    std::optional<float> shown_;
};

}  // namespace fw
