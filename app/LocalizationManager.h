#pragma once
// The text table of the chosen language ("Eng" or "Kor", read from assets/Texts/<name>.json)
// that every LocalizedText label looks its key up in. The first manager created becomes the
// Instance and survives scene changes; a later one (each scene carries one, so any scene can
// be the first) removes itself.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace vantor {

// The file's form: {"items": [{"key": "...", "value": "..."}, ...]}.
struct LocalizationItem {
    std::string key;
    std::string value;
};

struct LocalizationData {
    std::vector<LocalizationItem> items;
    bool ok = false;  // false (and no items) when the text is not such a table
    static LocalizationData parse(std::string_view json);
};

class LocalizationManager : public Component {
public:
    static LocalizationManager* Instance;

    // The map of a table's items in file order; a repeated key keeps its first value.
    static std::map<std::string, std::string> toMap(const LocalizationData& data);
    // A backslash followed by 'n' in a value stands for a line break.
    static std::string expandLineBreaks(std::string_view value);

    const char* className() const override { return "LocalizationManager"; }
    void awake() override;
    void onDestroy() override;

    void LoadLocalizedText(const std::string& fileName);
    std::string GetLocalizedValue(const std::string& key) const;
    bool GetIsReady() const { return isReady; }
    // Loads the table, then every label of the scene (and of the kept objects) reloads.
    void ReloadTexts(const std::string& fileName);

    std::map<std::string, std::string> localizedText;
    bool isReady = false;
    std::string missingTextString = "Text not found";
    std::string fileName = "Eng";  // the table loaded at creation (a scene property)
    std::string loadedTable;       // the table in the map now
};

}  // namespace vantor
