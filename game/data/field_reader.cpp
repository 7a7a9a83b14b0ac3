/*
 * Checks single JSON values and converts them, throwing FieldError with the field's path at the
 * first broken rule. The overloads that take an object and a key find the value with member(),
 * build its path with keyField() and pass both to the overload for a bare value, so each rule is
 * written once. Types are tested before get() because the JSON library's own exceptions would not
 * be a FieldError. Returned references and pointers lead into the caller's document, which must
 * outlive them.
 */
#include "game/data/field_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/data/json_document.h"

using nlohmann::json;

namespace {

std::string keyField(const std::string& parent, std::string_view key) {
    return FieldError::join(parent, std::string(key));
}

}  // namespace

const json& FieldReader::object(const json& v, const std::string& field,
                                std::initializer_list<std::string_view> known, std::string_view what) {
    if (!v.is_object()) throw FieldError(field.empty() ? "(file)" : field, "expected an object");
    // Only surplus keys are refused here, so `known` must list the optional ones too; a missing
    // key is left to member().
    for (const auto& [key, value] : v.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw FieldError(FieldError::join(field, JsonDocument::shown(key)),
                             "not a field of " + std::string(what));
    }
    return v;
}

const json& FieldReader::member(const json& o, const std::string& parent, std::string_view key) {
    // Without this test a list or number would be reported as having the key "missing", since
    // find() on a non-object finds nothing.
    if (!o.is_object()) throw FieldError(parent.empty() ? "(file)" : parent, "expected an object");
    auto it = o.find(key);
    if (it == o.end()) throw FieldError(keyField(parent, key), "missing");
    return *it;
}

const json* FieldReader::optional(const json& o, std::string_view key) {
    // A non-object gives null as well, not a fault. A key whose value is JSON null does give a
    // pointer.
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

float FieldReader::anyNumber(const json& v, const std::string& field) {
    if (!v.is_number()) throw FieldError(field, "expected a number");
    const double d = v.get<double>();
    // Tested as a double before narrowing: 1e39 is a finite double but beyond any float. The
    // negated form also refuses NaN, which fails every comparison.
    if (!(std::abs(d) <= std::numeric_limits<float>::max()))
        throw FieldError(field, "expected a finite number");
    return static_cast<float>(d);
}

float FieldReader::number(const json& v, const std::string& field, float min, float max) {
    const float f = anyNumber(v, field);
    // Both ends are allowed. Comparing after narrowing lets 0.1 in the file meet a minimum of
    // 0.1f, which is slightly larger than the double 0.1.
    if (f < min || f > max) throw FieldError(field, "must lie in " + FieldError::range(min, max));
    return f;
}

float FieldReader::number(const json& o, const std::string& parent, std::string_view key, float min,
                          float max) {
    return number(member(o, parent, key), keyField(parent, key), min, max);
}

long long FieldReader::whole(const json& v, const std::string& field, long long min, long long max) {
    // A number written 3.0 is refused, as it is stored as floating point. In the unsigned branch a
    // negative max must fail first, or its cast would become a huge limit.
    bool in = v.is_number_integer();
    // Numbers of 0 and more read as unsigned, so 2^63 and more cannot wrap round to a small one.
    if (in && v.is_number_unsigned())
        in = max >= 0 && v.get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
             v.get<long long>() >= min;
    else if (in)
        in = v.get<long long>() >= min && v.get<long long>() <= max;
    if (!in)
        throw FieldError(field,
                         "expected a whole number in " + std::to_string(min) + ".." + std::to_string(max));
    return v.get<long long>();
}

long long FieldReader::whole(const json& o, const std::string& parent, std::string_view key, long long min,
                             long long max) {
    return whole(member(o, parent, key), keyField(parent, key), min, max);
}

std::string FieldReader::text(const json& v, const std::string& field) {
    if (!v.is_string()) throw FieldError(field, "expected a string");
    return v.get<std::string>();
}

// The limit counts bytes, not letters: in UTF-8 "é" takes two.
std::string FieldReader::name(const json& v, const std::string& field, std::size_t maxBytes) {
    std::string n = text(v, field);
    if (n.empty()) throw FieldError(field, "must not be empty");
    if (n.size() > maxBytes)
        throw FieldError(
            field, "is " + std::to_string(n.size()) + " bytes long; at most " + std::to_string(maxBytes));
    return n;
}

std::string FieldReader::name(const json& o, const std::string& parent, std::string_view key,
                              std::size_t maxBytes) {
    return name(member(o, parent, key), keyField(parent, key), maxBytes);
}

bool FieldReader::flag(const json& v, const std::string& field) {
    if (!v.is_boolean()) throw FieldError(field, "expected true or false");
    return v.get<bool>();
}

const json& FieldReader::list(const json& v, const std::string& field, std::size_t maxItems) {
    if (!v.is_array()) throw FieldError(field, "expected a list");
    // Only the count is checked, and an empty list passes; the items are the caller's to read.
    if (v.size() > maxItems)
        throw FieldError(field,
                         "has " + std::to_string(v.size()) + " items; at most " + std::to_string(maxItems));
    return v;
}
