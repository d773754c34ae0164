/*
 * Looks up RubyManager::instance on each call, so one installed object serves successive scenes.
 */
#include "economy/RubyMagicItems.h"

#include "economy/RubyManager.h"
#include "magic/MagicItems.h"

namespace vantor {
namespace {

class RubyMagicItems final : public magic::MagicItems {
public:
    int count(int n) const override {
        // Three held with one consume still unanswered gives 2.
        return RubyManager::instance ? RubyManager::instance->castableMagic(n) : 0;
    }
    void use(int n) override {
        if (RubyManager::instance) RubyManager::instance->UseMagic(n);
    }
};

}  // namespace

void installRubyMagicItems() {
    // Static, so the pointer passed on stays valid after this returns.
    static RubyMagicItems items;
    magic::MagicItems::install(&items);
}

}  // namespace vantor
