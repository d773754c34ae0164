/*
 * Passes the call to the login manager when one exists.
 */
#include "economy/ConnectionError.h"

#include "online/LoginManager.h"

namespace vantor {

void showConnectionError() {
    if (LoginManager::instance) LoginManager::instance->showError();
}

}  // namespace vantor
