/*
 * Keeps text getters and setters under field names, so a caller can read or write a value knowing
 * only its name. Registering a typed reference wraps it in two closures built on the matching
 * format and parse overloads; get and set then look the name up and call them. A map finds the
 * entries, while a separate list remembers the order in which names were first added.
 */
#include "engine/FieldTable.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vantor {

std::string FieldTable::format(int value) {
    return std::to_string(value);
}

// Six significant digits survive: 0.1234567 becomes "0.123457", so a value written out and read
// back can differ slightly.
std::string FieldTable::format(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string FieldTable::format(bool value) {
    return value ? "true" : "false";
}

bool FieldTable::parse(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // errno catches numbers beyond long, the limits catch those that fit a 64-bit long but not an
    // int, and *end catches leftovers as in "12x". On failure out keeps its value.
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool FieldTable::parse(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    // "inf", "nan" and "1e99" do convert, but to values that are not finite, so they are refused.
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool FieldTable::parse(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
    } else if (text == "false" || text == "0") {
        out = false;
    } else {
        return false;
    }
    return true;
}

void FieldTable::add(const std::string& name, Getter get, Setter set) {
    // Has to come before the map is written: a name added again gets new accessors but keeps its
    // first place in the order.
    if (!entries_.count(name)) order_.push_back(name);
    entries_[name] = Entry{std::move(get), std::move(set)};
}

void FieldTable::addReadOnly(const std::string& name, Getter get) {
    add(name, std::move(get), [](const std::string&) { return false; });
}

namespace {
template <typename T>
void addRef(FieldTable& table, const std::string& name, T& field) {
    // Both closures hold a reference to the field, so it must outlive its entry here.
    table.add(
        name, [&field] { return FieldTable::format(field); },
        [&field](const std::string& text) {
            T value{};
            if (!FieldTable::parse(text, value)) return false;
            field = value;
            return true;
        });
}
}  // namespace

void FieldTable::add(const std::string& name, int& field) {
    addRef(*this, name, field);
}
void FieldTable::add(const std::string& name, float& field) {
    addRef(*this, name, field);
}
void FieldTable::add(const std::string& name, bool& field) {
    addRef(*this, name, field);
}

void FieldTable::add(const std::string& name, std::string& field) {
    add(
        name, [&field] { return field; },
        [&field](const std::string& text) {
            field = text;
            return true;
        });
}

bool FieldTable::has(const std::string& name) const {
    return entries_.count(name) != 0;
}

// An unknown name gives nullopt, which keeps it apart from a known field whose text is empty.
std::optional<std::string> FieldTable::get(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second.get();
}

bool FieldTable::set(const std::string& name, const std::string& value) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    return it->second.set(value);
}

std::vector<std::string> FieldTable::names() const {
    return order_;
}

}  // namespace vantor
