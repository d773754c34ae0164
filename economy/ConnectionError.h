#pragma once
// The one error display of everything online is the login layer's connection-error panel. A
// scene without the login layer has none, and then nothing is shown.

namespace vantor {

void showConnectionError();

}  // namespace vantor
