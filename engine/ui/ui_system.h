#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/math/vector3.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {

class Canvas;
class RectTransform;
class Runtime;
class Selectable;

/// The screen's UI as a whole: its size, the drawing order of every element, hit-testing, and
/// the pointers (mouse, touches) the window feeds in. Pointer events are queued and handled in
/// the input phase of the next frame, so the controls' bindings run inside the frame like any
/// other game code. Game thread only.
class UiSystem : public System {
  public:
    explicit UiSystem(Runtime& runtime) : runtime_(runtime) {}

    /// Screen size in pixels; 1280 x 720 until the window reports its own.
    Vector2 screenSize() const { return screenSize_; }
    /// Sizes below one pixel are ignored.
    void setScreenSize(Vector2 pixels);

    /// Every element (entity with a RectTransform) of every active canvas in drawing order:
    /// canvases by sorting order, then depth first through active entities, a parent before
    /// its children and children in order. Later elements draw on top. Worked out afresh on
    /// each call, for code that runs while the UI changes; drawing reads frameDrawOrder().
    std::vector<RectTransform*> drawOrder() const;
    /// The last element in drawing order that covers the whole screen with an enabled picture
    /// of at least half opacity (a panel's backdrop), or nullptr. The view of the world and
    /// every element drawn before it lie behind it. Worked out afresh, as drawOrder().
    const RectTransform* topmostCover() const;
    bool viewCovered() const { return topmostCover() != nullptr; }

    /// The drawing order and the cover as this frame's picture has them, worked out once a
    /// frame at the start of the render phase (this system's onRender, before the renderer's:
    /// the UiSystem is added first) into storage kept from frame to frame: whatever paints the UI reads these instead of
    /// working them out again. The elements are valid until the frame's end; both are empty
    /// before the first render phase and after a scene unloads.
    const std::vector<RectTransform*>& frameDrawOrder() const { return frameOrder_; }
    const RectTransform* frameCover() const { return frameCover_; }
    /// Whether the last frame's picture had a cover: what the player sees until the next
    /// render phase (the window suspends the thumbs' controls under a panel by it).
    bool frameCovered() const { return frameCovered_; }
    /// The topmost element under the screen point that catches pointers: an enabled Graphic
    /// with raycastTarget, or an active, enabled control. nullptr when nothing is there.
    RectTransform* raycast(Vector2 screenPoint) const;
    /// The control the pointer would work: the nearest enabled control at or above the raycast
    /// element, if interactive. nullptr when nothing is hit, the hit element belongs to no
    /// control (a panel's background shields what lies beneath), or the control is not
    /// interactive.
    Selectable* hitTest(Vector2 screenPoint) const;

    /// Queue a pointer event (pointer ids: the mouse, or a touch's id), in screen pixels. A
    /// down and up queued between the same two frames are handled in order in one frame: the
    /// click still works the control the down hit.
    void pointerDown(int pointerId, Vector2 screenPoint);
    void pointerMove(int pointerId, Vector2 screenPoint);
    void pointerUp(int pointerId, Vector2 screenPoint);

    /// Handles the pointer events queued since the last frame, in order.
    void onInput(Runtime& runtime) override;
    /// Works out the frame's drawing order and cover (frameDrawOrder()).
    void onRender(Runtime& runtime) override;
    /// Forgets the frame's order: its elements go with the scene.
    void onSceneUnload(Runtime& runtime) override;

  private:
    enum class PointerPhase { Down, Move, Up };
    struct PointerEvent {
        PointerPhase phase;
        int pointerId;
        Vector2 point;
    };
    void handle(const PointerEvent& e);
    void orderInto(std::vector<Canvas*>& roots, std::vector<RectTransform*>& out) const;
    const RectTransform* coverIn(const std::vector<RectTransform*>& order) const;

    Runtime& runtime_;
    Vector2 screenSize_{1280, 720};
    std::vector<PointerEvent> queue_;
    std::unordered_map<int, Handle<Selectable>> held_;
    std::vector<Canvas*> frameRoots_;
    std::vector<RectTransform*> frameOrder_;
    const RectTransform* frameCover_ = nullptr;
    bool frameCovered_ = false;
};

}  // namespace engine
