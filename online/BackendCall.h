#pragma once
// The one way a game manager calls the backend. The reply is handled on the main thread in a
// frame after it arrives, never inside the press that asked: with no backend at all the failure
// comes the next frame, as an unreachable backend's would. The handlers run only while the
// asker is alive (`alive` has not expired); `settle`, when given, runs either way, also after
// the asker is gone, for whoever still owns the outcome (a credit in flight, a count sent).
// `requestId`, when given, goes with the call as its X-Request-Id (BackendClient::call).

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace vantor {

class Component;
struct BackendError;

using BackendReply = std::function<void(const nlohmann::json& data)>;
using BackendFailure = std::function<void(const BackendError& error)>;

void callBackend(Component& asker, std::weak_ptr<void> alive, const std::string& call,
                 nlohmann::json request, BackendReply onSuccess, BackendFailure onFailure,
                 std::function<void(bool ok)> settle = {}, const std::string& requestId = {});

}  // namespace vantor
