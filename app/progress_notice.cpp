/*
 * Turns a save problem into one fixed sentence and gives it out on stderr or as a band across the
 * screen. Both ways take their words from the same table lookup, and its empty answer is what
 * makes painting draw nothing. Only the change check keeps state, the last problem it was given;
 * painting and reporting work from their argument alone.
 */
#include "app/progress_notice.h"

#include <cstdio>

#include "engine/render/painter_2d.h"

namespace {

struct Wording {
    engine::SaveProblem problem;
    const char* text;
};
constexpr Wording kWordings[] = {
    {engine::SaveProblem::Unreadable, "Progress can't be read from the data folder; nothing is saved over it"},
    {engine::SaveProblem::NotWritable, "Progress can't be saved: the data folder can't be written"},
    {engine::SaveProblem::ReadOnly, "Progress can't be saved: the disk is read-only"},
    {engine::SaveProblem::DiskFull, "Progress can't be saved: the disk is full"},
    {engine::SaveProblem::Locked, "Progress can't be saved: Antler Ridge is already running"},
    {engine::SaveProblem::Failed, "Progress can't be saved: the disk refused it"},
};

// In the 720-pixel-high reference layout: a thin band along the top edge, above the HUD's clock
// and the menu's title, clear of the corners' read-outs.
constexpr float kReferenceHeight = 720;
constexpr float kTextSize = 17;
constexpr float kBandHeight = 24;
constexpr float kTopGap = 2;
constexpr float kBandShare = 0.56f;  // of the screen's width

}  // namespace

std::string ProgressNotice::textFor(engine::SaveProblem problem) {
    for (const Wording& w : kWordings) {
        if (w.problem == problem) return w.text;
    }
    // None has no row and ends here; so would a new problem added without wording, which would
    // then never be painted.
    return {};
}

int ProgressNotice::reportUnsaved(engine::SaveProblem problem) {
    std::fprintf(stderr, "progress: not saved (%s)\n", textFor(problem).c_str());
    return problem == engine::SaveProblem::Locked ? 0 : 1;
}

bool ProgressNotice::changed(engine::SaveProblem problem) {
    if (problem == problem_) return false;
    // Stored so that the same problem asked about every frame answers true once; a return to None
    // counts as a change too.
    problem_ = problem;
    return true;
}

void ProgressNotice::paint(engine::Painter2D& painter, engine::SaveProblem problem) {
    const std::string text = textFor(problem);
    if (text.empty()) return;
    const float scale = painter.height() / kReferenceHeight;
    const float w = painter.width();
    engine::TextStyle style;
    style.size = kTextSize * scale;
    style.color = {1.0f, 0.93f, 0.75f, 1.0f};
    style.alignH = engine::TextAlignH::Center;
    style.alignV = engine::TextAlignV::Middle;
    style.wrap = false;
    // Height sets the scale, width the band's span: at 1920x1080 the scale is 1.5, so the band is
    // 1075.2 wide and 36 high, starting at x 422.4, y 3.
    const engine::PixelRect band{w * (1 - kBandShare) / 2, kTopGap * scale, w * kBandShare, kBandHeight * scale};
    painter.rect(band, {0.35f, 0.05f, 0.02f, 0.85f}, 8 * scale);
    painter.text(band, text, style);
}
