/*
 * Copies the elements under a key into strings, in file order; an element that is not text makes
 * get throw.
 */
#include "engine/ComponentFactories.h"

namespace vantor {

std::vector<std::string> stringList(const nlohmann::json& properties, const char* key) {
    std::vector<std::string> out;
    if (properties.contains(key)) {
        for (const auto& name : properties[key])
            out.push_back(name.get<std::string>());
    }
    return out;
}

}  // namespace vantor
