#pragma once
#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"

namespace engine {

/// How a control looks now, for whoever draws it.
enum class SelectionState { Normal, Pressed, Disabled };

/// Base of the controls a pointer can work (button, toggle, slider). The UiSystem calls the
/// pointer hooks with points in canvas units; a control takes pointers only while interactive.
class Selectable : public Component {
  public:
    bool interactable = true;
    /// Tints the drawer multiplies into the control's image colour, by state.
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, enabled and on an active entity.
    bool isInteractive() const { return interactable && isActiveAndEnabled(); }
    /// Pressed while a pointer that went down on it is held over it.
    SelectionState state() const;
    Color tint() const;

    /// A pointer went down on this control.
    virtual void pointerDown(Vector2 canvasPoint);
    /// The pointer that went down here moved; inside tells whether it is still over the control.
    virtual void pointerDrag(Vector2 canvasPoint, bool inside);
    /// That pointer was lifted; released over the control, this is a click.
    void pointerUp(Vector2 canvasPoint, bool inside);

    /// A control that goes away lets go of its press.
    void onDisable() override { pressed_ = false; }

  protected:
    /// A completed click (down and up over the control) while interactive.
    virtual void click() {}

  private:
    bool pressed_ = false;
};

}  // namespace engine
