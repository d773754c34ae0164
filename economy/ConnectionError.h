#pragma once
// The one error display of everything online is the login layer's connection-error panel
// "ErrorUI". A scene without the login layer has no panel, and then nothing is shown.

namespace vantor {

class Engine;

void showConnectionError(Engine& engine);

}  // namespace vantor
