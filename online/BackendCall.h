#pragma once
// The one way a game manager calls the backend. The reply is handled on the main thread in a
// frame after it arrives, never inside the press that asked: with no backend at all the failure
// comes the next frame, as an unreachable backend's would. The handlers run only while the
// asker is alive (`alive` has not expired); `settle`, when given, runs either way, also after
// the asker is gone, for whoever still owns the outcome (a credit in flight, a count sent).
// `requestId`, when given, goes with the call as its X-Request-Id (BackendClient::call).
//
// A call whose outcome the save record keeps (a record until the backend has it, a credit
// owed, ad views not yet counted) belongs to no scene: it passes keptInTheSaveRecord() as
// `alive`, so its handlers run whichever scene is up when the reply comes, and a call made
// from such a handler, where the asker may be gone, passes no asker.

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

// From inside a reply's handler: with no asker and no backend the failure comes at once, since
// no press waits on it.
void callBackend(Component* asker, std::weak_ptr<void> alive, const std::string& call,
                 nlohmann::json request, BackendReply onSuccess, BackendFailure onFailure,
                 std::function<void(bool ok)> settle = {}, const std::string& requestId = {});

// The life of what the save record keeps: as long as the program runs.
std::weak_ptr<void> keptInTheSaveRecord();

}  // namespace vantor
