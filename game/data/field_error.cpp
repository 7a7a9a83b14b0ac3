#include "game/data/field_error.h"

#include <cstdio>

// `%g` drops trailing zeros: 0.25 and 3 give "0.25..3".
std::string FieldError::range(float min, float max) {
    char text[64];
    std::snprintf(text, sizeof text, "%g..%g", min, max);
    return text;
}
