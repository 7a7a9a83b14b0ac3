#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/operation_table.h"
#include "engine/ui/text.h"

/// The Settings' quality control: a button whose press moves the picture's quality one step
/// on (Low, Medium, High, then Low again) and saves it, its label naming the step drawn now
/// ("Quality: Medium"), read again whenever the panel shows it, as the game may have stepped
/// down by itself meanwhile.
class QualityButton : public engine::Behavior {
  public:
    engine::Handle<engine::Text> label;

    /// The button's press: the next step, saved and shown.
    void NextQuality();
    void onEnable() override;
    static void describe(engine::OperationTable& ops);

  private:
    void show();
};
