/*
 * Sends a request through the current backend client, or plays out a transport failure itself when
 * there is none. The reference overload only forwards to the pointer one, which holds the logic.
 * On either path `settle` hears the outcome before the success or failure handler runs.
 */
#include "online/BackendCall.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "online/BackendClient.h"
#include "online/BackendError.h"
#include "online/OnlineServices.h"

namespace vantor {

void callBackend(Component& asker, std::weak_ptr<void> alive, const std::string& call,
                 nlohmann::json request, BackendReply onSuccess, BackendFailure onFailure,
                 std::function<void(bool ok)> settle, const std::string& requestId) {
    callBackend(&asker, std::move(alive), call, std::move(request), std::move(onSuccess),
                std::move(onFailure), std::move(settle), requestId);
}

void callBackend(Component* asker, std::weak_ptr<void> alive, const std::string& call,
                 nlohmann::json request, BackendReply onSuccess, BackendFailure onFailure,
                 std::function<void(bool ok)> settle, const std::string& requestId) {
    BackendClient* backend = OnlineServices::backend();
    if (!backend) {
        // Captures by value, since a queued run comes after this function has returned.
        auto fail = [call, onFailure, settle] {
            if (settle) settle(false);
            if (onFailure) onFailure(BackendError::fromTransport("/Client/" + call, "no backend"));
        };
        if (asker) {
            asker->engine().invoke(*asker, "backendUnavailable", fail, 0);
        } else {
            fail();
        }
        return;
    }
    backend->call(
        call, std::move(request),
        [alive, onSuccess = std::move(onSuccess), settle](const nlohmann::json& data) {
            // `settle` stands outside the `alive` test and comes first, so an expired asker loses
            // only its own handler.
            if (settle) settle(true);
            if (!alive.expired() && onSuccess) onSuccess(data);
        },
        [alive, onFailure = std::move(onFailure), settle](const BackendError& error) {
            if (settle) settle(false);
            if (!alive.expired() && onFailure) onFailure(error);
        },
        {}, requestId);
}

std::weak_ptr<void> keptInTheSaveRecord() {
    // The static holds the strong reference, so the weak pointers handed out do not expire before
    // static destruction at exit.
    static const auto life = std::make_shared<bool>(true);
    return life;
}

}  // namespace vantor
