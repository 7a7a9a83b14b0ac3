#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/touch_controls.h"
#include "engine/platform/ads/ad_platform.h"
#include "engine/platform/ads/ad_screen.h"
#include "engine/render/painter_2d.h"
#include "engine/render/picture_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

struct Shape {
    std::string_view sprite;
    float radius;  // canvas units; -1 = fully round
};
// shapeRadius and unknownPictures both read this table, so a name added here gets its corners and
// stops being reported as an unknown picture.
constexpr Shape kShapes[] = {{"rounded", 10}, {"panel", 18}, {"pill", -1}, {"circle", -1}};

struct Alignment {
    TextAlignH h;
    TextAlignV v;
};
// In TextAlignment's order: upper, middle, lower rows of left, centre, right.
constexpr Alignment kAlignments[] = {
    {TextAlignH::Left, TextAlignV::Top},       {TextAlignH::Center, TextAlignV::Top},
    {TextAlignH::Right, TextAlignV::Top},      {TextAlignH::Left, TextAlignV::Middle},
    {TextAlignH::Center, TextAlignV::Middle},  {TextAlignH::Right, TextAlignV::Middle},
    {TextAlignH::Left, TextAlignV::Bottom},    {TextAlignH::Center, TextAlignV::Bottom},
    {TextAlignH::Right, TextAlignV::Bottom},
};

PixelRect toPixels(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// An element without a canvas gets 1, so its units count as pixels.
float scaleOf(const RectTransform& rt) {
    const Canvas* c = rt.canvas();
    return c ? c->scale() : 1.0f;
}

// The part of a unit square a partly filled image shows (x, y, width, height; y down). Radial
// fills show whole (a pie needs a shape of its own).
PixelRect shownPart(const Image& image) {
    const float f = image.fillAmount();
    if (image.fillMethod == ImageFillMethod::Horizontal) return {0, 0, f, 1};
    // y runs down, so a fill from the bottom starts at 1 - f: an amount of 0.25 gives {0, 0.75, 1,
    // 0.25}, the lowest quarter.
    if (image.fillMethod == ImageFillMethod::Vertical) return {0, 1 - f, 1, f};
    return {0, 0, 1, 1};
}

PixelRect part(const PixelRect& r, const PixelRect& shown) {
    return {r.x + r.width * shown.x, r.y + r.height * shown.y, r.width * shown.width, r.height * shown.height};
}

// The largest rectangle of the picture's proportions inside r, centred.
PixelRect fitted(const PixelRect& r, const PictureRegion& picture) {
    // Guards the divisions below against a picture without a size.
    if (picture.width <= 0 || picture.height <= 0) return r;
    // The smaller ratio wins so neither side sticks out: a 50 x 50 picture in 200 x 100 has ratios
    // 4 and 2, so it is drawn 100 x 100, 50 pixels in from the left.
    const float scale = std::min(r.width / static_cast<float>(picture.width), r.height / static_cast<float>(picture.height));
    const float w = static_cast<float>(picture.width) * scale, h = static_cast<float>(picture.height) * scale;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

// The picture in nine parts: corners kept `edge` pixels square (the picture's `border` pixels),
// edges stretched along, the middle both ways.
void paintSliced(const PixelRect& r, const PictureRegion& picture, Color colour, float border, float edge,
                 Painter2D& painter) {
    // Opposite corners must not overlap: with an edge of 20 in a rectangle 30 wide the edge
    // becomes 15, the middle column has no width and the loop skips it.
    edge = std::min({edge, r.width * 0.5f, r.height * 0.5f});
    // The border as a fraction of the picture, capped at half: 16 of 64 pixels give 0.25, which
    // leaves 0.5 for the middle. The max avoids a division by zero.
    const float bu = std::min(0.5f, border / static_cast<float>(std::max(1, picture.width)));
    const float bv = std::min(0.5f, border / static_cast<float>(std::max(1, picture.height)));
    const float xs[] = {r.x, r.x + edge, r.x + r.width - edge, r.x + r.width};
    const float ys[] = {r.y, r.y + edge, r.y + r.height - edge, r.y + r.height};
    const float us[] = {0, bu, 1 - bu, 1};
    const float vs[] = {0, bv, 1 - bv, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const PixelRect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (piece.width <= 0 || piece.height <= 0) continue;
            painter.picture(piece, picture, colour, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
    }
}

// An image with a picture draws it tinted by its colour; without one (none named, or its file
// missing) it draws its plain colour in its sprite's shape.
void paintImage(const Image& image, const RectTransform& rt, Painter2D& painter) {
    Color colour = image.drawColor();
    // The tint comes from a control on the image's own entity; a button does not tint an icon on a
    // child this way. The product can leave 0..1 again, hence the clamping below.
    if (const auto* control = image.entity().getComponent<Selectable>()) colour = colour * control->tint();
    const PixelRect r = toPixels(rt.screenRect());
    const PixelRect shown = shownPart(image);
    if (const PictureRegion* picture = painter.findPicture(image.sprite)) {
        // Slicing wins over preserveAspect as well as over the fill. The border goes in twice: in
        // picture pixels to cut the source, and scaled to size the corners on screen (12 at scale
        // 1.5 gives 18 pixels).
        if (image.sliceBorder > 0) {
            paintSliced(r, *picture, colour.clamped(), image.sliceBorder, image.sliceBorder * scaleOf(rt), painter);
            return;
        }
        // Fitting comes before the fill, so a half-filled picture keeps the place and scale of the
        // full one. The same fractions cut the box and the picture, which crops it instead of
        // squeezing it.
        const PixelRect box = image.preserveAspect ? fitted(r, *picture) : r;
        painter.picture(part(box, shown), *picture, colour.clamped(), shown);
        return;
    }
    float radius = UiRenderer::shapeRadius(image.sprite);
    // Taken from the whole rectangle, not the shown part, so a bar's radius stays the same as it
    // fills. "rounded" at scale 1.5 gives 15 pixels.
    radius = radius < 0 ? std::min(r.width, r.height) * 0.5f : radius * scaleOf(rt);
    painter.rect(part(r, shown), colour.clamped(), radius);
}

void paintText(const Text& text, const RectTransform& rt, Painter2D& painter) {
    TextStyle style;
    style.size = static_cast<float>(text.fontSize) * scaleOf(rt);
    style.color = text.drawColor();
    const auto& a = kAlignments[static_cast<size_t>(text.alignment)];
    style.alignH = a.h;
    style.alignV = a.v;
    const PixelRect r = toPixels(rt.screenRect());
    if (text.outline) {
        painter.outlinedText(r, text.text, style);
    } else {
        painter.text(r, text.text, style);
    }
}

void paintSlider(const Slider& slider, const RectTransform& rt, Painter2D& painter) {
    const PixelRect r = toPixels(rt.screenRect());
    const float track = std::max(4.0f, r.height * 0.3f);
    const float y = r.y + (r.height - track) * 0.5f;
    const Color tint = slider.tint();
    painter.rect({r.x, y, r.width, track}, slider.trackColor * tint, track * 0.5f);
    const float at = r.width * slider.normalizedValue();
    painter.rect({r.x, y, at, track}, slider.fillColor * tint, track * 0.5f);
    const float knob = r.height;
    // Drawn last, over the end of the fill, and centred on the value: at either end of the range
    // half of the knob reaches past the rectangle.
    painter.rect({r.x + at - knob * 0.5f, r.y, knob, knob}, slider.knobColor * tint, knob * 0.5f);
}

}  // namespace

float UiRenderer::shapeRadius(std::string_view sprite) {
    for (const Shape& s : kShapes) {
        if (s.sprite == sprite) return s.radius;
    }
    return 0;
}

std::vector<std::string> UiRenderer::unknownPictures(const Runtime& runtime,
                                                     const std::function<bool(std::string_view)>& isPicture) {
    std::vector<std::string> out;
    for (const Image* image : runtime.findObjectsOfType<Image>(true)) {
        const std::string& name = image->sprite;
        // The iterator forms: the web build's standard library has no ranges algorithms.
        const bool shape =
            std::any_of(std::begin(kShapes), std::end(kShapes), [&](const Shape& s) { return s.sprite == name; });
        if (name.empty() || shape || isPicture(name) || std::find(out.begin(), out.end(), name) != out.end()) continue;
        out.push_back(name);
    }
    return out;
}

void UiRenderer::paint(const UiSystem& ui, Painter2D& painter) {
    const std::vector<RectTransform*>& order = ui.frameDrawOrder();
    // Canvases under a full-screen panel's are hidden (a panel replaces the HUD); within its
    // own canvas, what lies under the panel shows dimmed.
    const RectTransform* cover = ui.frameCover();
    const Canvas* top = cover ? cover->canvas() : nullptr;
    // True from the start without a cover. Otherwise elements are skipped until the first one of
    // the cover's canvas, and all later ones are drawn: with HUD, panel and popup canvases in that
    // order, a cover in the panel hides the HUD but not the popup.
    bool reached = top == nullptr;
    for (const RectTransform* rt : order) {
        reached = reached || rt->canvas() == top;
        if (!reached) continue;
        const Entity& e = rt->entity();
        // The stored order holds no inactive entities, so the component's own switch is enough
        // here. On an entity with several of these the image lies lowest and the text on top.
        if (const auto* image = e.getComponent<Image>(); image && image->enabled()) paintImage(*image, *rt, painter);
        if (const auto* slider = e.getComponent<Slider>(); slider && slider->enabled()) paintSlider(*slider, *rt, painter);
        if (const auto* text = e.getComponent<Text>(); text && text->enabled()) paintText(*text, *rt, painter);
    }
}

}  // namespace engine

namespace engine {

namespace {

// Rings of at least this radius (pixels) carry their word under the icon: 12 px type and up.
constexpr float kWordedRadius = 40;

}  // namespace

void UiRenderer::paintTouchControls(const TouchControls& controls, Painter2D& painter) {
    if (!controls.shown()) return;
    for (const TouchControls::Control& c : controls.controls()) {
        if (c.kind == TouchControls::Kind::Look) continue;
        const float alpha = c.held ? 0.45f : 0.22f;
        // The square round the ring; with c.radius as its corner radius it comes out as a circle.
        const PixelRect disc{c.centre.x - c.radius, c.centre.y - c.radius, c.radius * 2, c.radius * 2};
        painter.rect(disc, Color{1, 1, 1, alpha}, c.radius);
        if (c.kind == TouchControls::Kind::Stick) {
            if (const PictureRegion* arrows = painter.findPicture("Touch " + c.name)) {
                const float half = c.radius * 0.8f;
                painter.picture({c.centre.x - half, c.centre.y - half, half * 2, half * 2}, *arrows,
                                Color{1, 1, 1, 0.5f});
            }
            const float k = c.radius * 0.45f;
            // The knob is an offset from the centre, not a position.
            const Vector2 at = c.centre + c.knob;
            painter.rect({at.x - k, at.y - k, k * 2, k * 2}, Color{1, 1, 1, 0.6f}, k);
            continue;
        }
        if (const PictureRegion* icon = painter.findPicture("Touch " + c.name)) {
            // The icon in the upper part of the ring, its word under it: an icon alone is a
            // riddle the first time. A ring too small for a readable word keeps the icon whole.
            const bool worded = c.radius >= kWordedRadius;
            // The icon moves up to clear the word: at radius 50 it spans from 31 pixels above the
            // centre to 19 below, and the word's box runs from 20 to 45 below.
            const float half = c.radius * (worded ? 0.5f : 0.55f);
            const float top = worded ? c.centre.y - c.radius * 0.12f : c.centre.y;
            painter.picture({c.centre.x - half, top - half, half * 2, half * 2}, *icon,
                            Color{1, 1, 1, c.held ? 0.95f : 0.8f});
            if (!worded) continue;
            TextStyle word;
            word.size = c.radius * 0.3f;
            word.color = Color{1, 1, 1, 0.95f};
            word.alignH = TextAlignH::Center;
            word.alignV = TextAlignV::Middle;
            word.wrap = false;
            painter.outlinedText({c.centre.x - c.radius, c.centre.y + c.radius * 0.4f, c.radius * 2, c.radius * 0.5f},
                                 c.caption.empty() ? c.name : c.caption, word);
            continue;
        }
        TextStyle style;
        // Never under 12 pixels: a radius of 20 would give 8.4.
        style.size = std::max(12.0f, c.radius * 0.42f);
        style.color = Color{1, 1, 1, 0.85f};
        style.alignH = TextAlignH::Center;
        style.alignV = TextAlignV::Middle;
        style.wrap = false;
        painter.text(disc, c.caption, style);
    }
}

}  // namespace engine

namespace engine {

namespace {

constexpr Color kAdBackdrop{0.1f, 0.11f, 0.2f, 1};
constexpr Color kAdMark{0.98f, 0.8f, 0.15f, 1};
constexpr Color kBanner{0.9f, 0.92f, 0.96f, 1};
constexpr Color kAdInk{0.1f, 0.1f, 0.15f, 1};

void adText(Painter2D& painter, const Rect& r, const std::string& words, float size, Color colour) {
    TextStyle style;
    style.size = size;
    style.color = colour;
    style.alignH = TextAlignH::Center;
    style.alignV = TextAlignV::Middle;
    style.wrap = false;
    painter.text(toPixels(r), words, style);
}

}  // namespace

void UiRenderer::paintAds(const AdPlatform& ads, Painter2D& painter) {
    const Vector2 screen{painter.width(), painter.height()};
    // Pixels per unit of a 720-high screen: at 1080 it is 1.5, so the title's 44 becomes 66
    // pixels.
    const float u = screen.y / 720;
    // Banners come first so that the full-screen ad's backdrop is painted over them.
    for (const Rect& b : AdScreen::banners(ads, screen)) {
        painter.rect(toPixels(b), kBanner);
        adText(painter, b, "Test ad - banner", b.height * 0.45f, kAdInk);
    }
    const auto ad = ads.overlay();
    if (!ad) return;
    const AdScreen::Layout l = AdScreen::layout(*ad, screen);
    painter.rect(toPixels(l.backdrop), kAdBackdrop);
    painter.rect(toPixels(l.mark), kAdMark, l.mark.height * 0.5f);
    adText(painter, l.mark, "Test ad", 26 * u, kAdInk);
    adText(painter, l.title, ad->title, 44 * u, Color::white());
    if (ad->countdown) adText(painter, l.countdown, AdScreen::countdownText(*ad), 32 * u, kAdMark);
    // The layout may hold no close rectangle, so it is checked before it is dereferenced.
    if (l.close) {
        painter.rect(toPixels(*l.close), Color{1, 1, 1, 0.9f}, l.close->height * 0.5f);
        adText(painter, *l.close, "X", 40 * u, kAdInk);
    }
}

}  // namespace engine
