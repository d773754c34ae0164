#pragma once
// What a component publishes by name: handlers (no arguments) that controls, animation events,
// delayed calls and scripts run, and fields that scripts read and write.

#include <functional>
#include <map>
#include <string>

#include "engine/FieldTable.h"

namespace vantor {

class Binder {
public:
    using Handler = std::function<void()>;

    void handler(const std::string& name, Handler run) { handlers_[name] = std::move(run); }
    template <typename T>
    void field(const std::string& name, T& value) {
        fields_.add(name, value);
    }
    FieldTable& fields() { return fields_; }

    const Handler* findHandler(const std::string& name) const {
        auto it = handlers_.find(name);
        return it == handlers_.end() ? nullptr : &it->second;
    }
    const FieldTable& fieldTable() const { return fields_; }

private:
    std::map<std::string, Handler> handlers_;
    FieldTable fields_;
};

}  // namespace vantor
