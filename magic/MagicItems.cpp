/*
 * Keeps one provider pointer for the whole program and forwards to it; the pointer is never
 * deleted here, and installing null clears it.
 */
#include "magic/MagicItems.h"

namespace vantor::magic {
namespace {
MagicItems* installed = nullptr;
}

MagicItems* MagicItems::provider() {
    return installed;
}

void MagicItems::install(MagicItems* items) {
    installed = items;
}

int MagicItems::held(int n) {
    return installed ? installed->count(n) : 0;
}

void MagicItems::useOne(int n) {
    if (installed) installed->use(n);
}

}  // namespace vantor::magic
