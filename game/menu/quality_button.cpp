/*
 * Steps the saved quality on and writes its name to the label; nothing is cached, so a change made
 * elsewhere appears at the next show.
 */
#include "game/menu/quality_button.h"

#include <string>

#include "game/data/quality_choice.h"

void QualityButton::NextQuality() {
    QualityChoice::save(QualityCatalogue::next(QualityChoice::current()));
    show();
}

void QualityButton::onEnable() {
    show();
}

void QualityButton::describe(engine::OperationTable& ops) {
    ops.add("NextQuality", &QualityButton::NextQuality);
}

void QualityButton::show() {
    if (label) label->text = "Quality: " + std::string(QualityCatalogue::step(QualityChoice::current()).name);
}
