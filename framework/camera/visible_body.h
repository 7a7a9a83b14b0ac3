#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"

namespace fw {

/// How a body part's renderer takes part in the picture.
enum class ShadowCasting { off, on, shadowsOnly };

/// The player's own body: in first person the arms-and-legs body is drawn while the full body and
/// the third-person weapon only cast shadows; in third person the full body and its weapon are
/// drawn. The renderers are the body parts' objects; their casting modes are kept here for the
/// renderer to read.
class VisibleBody : public engine::Behavior {
public:
    engine::Handle<engine::Entity> fpBodyRenderer;
    engine::Handle<engine::Entity> shadowBodyRenderer;
    engine::Handle<engine::Entity> weaponRenderer;
    ShadowCasting shadowBodyCasting = ShadowCasting::shadowsOnly;
    ShadowCasting weaponCasting = ShadowCasting::shadowsOnly;
    /// Game time the camera last swapped the body for the orbiting view.
    float camModeSwitchedTime = 0;

    static void describe(engine::OperationTable& ops);
    void onStart() override;

    /// First-person look: own body drawn, full body and weapon as shadows only.
    void ShowFirstPersonBody();
    /// Third-person look: full body and weapon drawn, own body hidden.
    void ShowThirdPersonBody();

private:
    void show(bool firstPerson);
};

}  // namespace fw
