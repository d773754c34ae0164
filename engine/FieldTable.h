#pragma once
// Named access to the fields of an object, so scenario scripts and tools can read and write
// "Class.field" by name. Values travel as text: ints in decimal, floats as %g, bools as
// true/false, strings as they are.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class FieldTable {
public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<bool(const std::string&)>;  // false: the text is not a valid value

    void add(const std::string& name, int& field);
    void add(const std::string& name, float& field);
    void add(const std::string& name, bool& field);
    void add(const std::string& name, std::string& field);
    void add(const std::string& name, Getter get, Setter set);
    // A read-only field (set reports failure).
    void addReadOnly(const std::string& name, Getter get);

    bool has(const std::string& name) const;
    std::optional<std::string> get(const std::string& name) const;
    // false when the field is unknown or the text does not parse as its type.
    bool set(const std::string& name, const std::string& value) const;
    std::vector<std::string> names() const;

    static std::string format(int value);
    static std::string format(float value);
    static std::string format(bool value);
    static bool parse(const std::string& text, int& out);
    static bool parse(const std::string& text, float& out);
    static bool parse(const std::string& text, bool& out);

private:
    struct Entry {
        Getter get;
        Setter set;
    };
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
};

}  // namespace vantor
