// Registration, login, profiles and display names.

#include "server/Calls.h"
#include "server/Clock.h"
#include "server/Credentials.h"
#include "server/DisplayName.h"
#include "server/RequestReader.h"

#include <cctype>

namespace vantor::backend {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxEmailLength = 255;

bool isValidEmail(const std::string& email) {
    if (email.empty() || email.size() > kMaxEmailLength) return false;
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
        return false;
    const std::string domain = email.substr(at + 1);
    const auto dot = domain.find('.');
    if (dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
    // count as control characters.
    for (unsigned char c : email)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

// The length is in bytes. The loop variable is unsigned because std::isalnum is undefined for
// negative values other than EOF.
bool isValidUsername(const std::string& username) {
    if (username.size() < 3 || username.size() > 20) return false;
    for (unsigned char c : username)
        if (!std::isalnum(c)) return false;
    return true;
}

bool isValidPassword(const std::string& password) {
    const std::size_t length = characterCount(password);
    return length >= 6 && length <= 100;
}

// Runs before a handler reads its other fields, so a request for another title is turned away
// before those are looked at.
void checkTitleId(CallContext& context, RequestReader& reader) {
    const std::string titleId = reader.requiredString("TitleId");
    reader.check();
    if (titleId != context.title.titleId)
        throw ApiError::invalidField(ErrorName::InvalidTitleId, "TitleId",
                                     "The TitleId is not this server's title.");
}

json settingsForUser() {
    return {{"NeedsAttribution", false}, {"GatherDeviceInfo", false}, {"GatherFocusInfo", false}};
}

// The store is given the ticket's digest, and the ticket itself goes back to the caller. The
// lifetime is in seconds and the clock in milliseconds: 3600 becomes 3600000. `previousLogin` may
// be null when the caller has no use for it.
std::string openSession(CallContext& context, const std::string& playerId, TimeMs* previousLogin) {
    const std::string ticket = newSessionTicket(playerId);
    const TimeMs previous =
        context.store.startSession(sessionTicketDigest(ticket), playerId, context.now,
                                   context.now + context.title.sessionLifetimeSeconds * 1000);
    if (previousLogin) *previousLogin = previous;
    return ticket;
}

}  // namespace

// The order matters: field checks first, then the registration limit, then the costly hash, and
// the session only once the account exists.
json registerPlayFabUser(CallContext& context, const json& request) {
    RequestReader reader(request);
    checkTitleId(context, reader);

    const auto email = reader.optionalString("Email");
    const auto username = reader.optionalString("Username");
    const auto password = reader.optionalString("Password");
    const auto displayName = reader.optionalString("DisplayName");
    const bool requireBoth = reader.optionalBool("RequireBothUsernameAndEmail").value_or(true);
    reader.check();

    // One wrong field answers with its own error; several with InvalidParams listing them all.
    RequestReader problems(request);
    // Holds the name of the last problem found, so it is used only when there is exactly one; with
    // more, the answer falls back to InvalidParams.
    ErrorName single = ErrorName::InvalidParams;
    auto problem = [&](ErrorName name, const char* field, const char* message) {
        problems.fail(field, message);
        single = name;
    };
    // An address that is given must be valid. A missing one is a problem when both are required,
    // or when there is no user name to stand in for it.
    if (email ? !isValidEmail(*email) : requireBoth || !username)
        problem(ErrorName::InvalidEmailAddress, "Email", "Email address is not valid.");
    // With neither name nor address and RequireBothUsernameAndEmail false, only Email is reported,
    // since this test lets a missing name pass.
    if (username ? !isValidUsername(*username) : requireBoth)
        // The hosted service answers this one with InvalidParams, not InvalidUsername.
        problem(ErrorName::InvalidParams, "Username",
                "Username must be 3 to 20 letters or digits.");
    if (!password || !isValidPassword(*password))
        problem(ErrorName::InvalidPassword, "Password",
                "Password must be between 6 and 100 characters.");
    const auto nameProblem = displayName ? displayNameProblem(*displayName) : std::nullopt;
    if (nameProblem) problem(ErrorName::InvalidParams, "DisplayName", nameProblem->c_str());
    // Nothing below may run with a problem pending: the hash reads `*password` without testing it
    // again.
    if (problems.hasProblems())
        problems.check(problems.details().size() == 1 ? single : ErrorName::InvalidParams);

    // Before the hash, and only for requests that could create an account: each tells
    // whether a name or an address is taken.
    if (const auto wait = context.limits.registration(context.clientAddress, context.now))
        throw ApiError::rateLimited("Too many registrations from this address.", wait);

    NewAccount account;
    account.playerId = randomHex(8);
    // Accounts reached only through a user name still need a unique, non-empty login key.
    account.email = email ? *email : "!" + account.playerId;
    // A missing user name or display name is handed to the store as an empty string.
    account.username = username.value_or("");
    account.passwordHash = hashPassword(*password, context.title.passwordHash);
    account.displayName = displayName.value_or("");
    account.created = context.now;
    for (const auto& currency : context.title.currencies)
        account.initialBalances[currency.code] = currency.initialDeposit;

    // Whether a name or address is free is learned from the creation itself, not from a look-up
    // before it. Each refusal throws, so only Created goes on to open a session.
    switch (context.store.createAccount(account)) {
        case CreateAccountResult::EmailTaken:
            throw ApiError::invalidField(ErrorName::EmailAddressNotAvailable, "Email",
                                         "Email address already exists.");
        case CreateAccountResult::UsernameTaken:
            throw ApiError::invalidField(ErrorName::UsernameNotAvailable, "Username",
                                         "User name already exists.");
        case CreateAccountResult::DisplayNameTaken:
            throw ApiError::invalidField(ErrorName::NameNotAvailable, "DisplayName",
                                         "Display name already exists.");
        case CreateAccountResult::Created:
            break;
    }
    // Registering also logs the player in. A new account has no earlier login to report, hence the
    // null pointer.
    json result = {{"PlayFabId", account.playerId},
                   {"SessionTicket", openSession(context, account.playerId, nullptr)},
                   {"SettingsForUser", settingsForUser()}};
    if (username) result["Username"] = *username;
    return result;
}

// The limits come first, then the account, then the password, and a session is opened only after
// all three.
json loginWithEmailAddress(CallContext& context, const json& request) {
    RequestReader reader(request);
    checkTitleId(context, reader);
    const std::string email = reader.requiredString("Email");
    const std::string password = reader.requiredString("Password");
    reader.check();

    // Every attempt counts, before the look-up and the hash: these limits bound how fast an
    // address can guess passwords or probe which e-mail addresses have accounts. Guesses from
    // other addresses only slow an account down, so they cannot lock its owner out.
    const auto verdict =
        context.limits.login(email, context.clientAddress, context.now, context.delayedMs);
    if (verdict.refuseMs)
        throw ApiError::rateLimited("Too many login attempts; try again later.", verdict.refuseMs);
    // Thrown rather than waited out here, so this pass ends before the look-up and the hash.
    if (verdict.delayMs) throw CallDelayed{verdict.delayMs};

    const auto account = context.store.findAccountByEmail(email);
    if (!account) throw ApiError(ErrorName::AccountNotFound, "User not found");
    if (!verifyPassword(password, account->passwordHash))
        throw ApiError(ErrorName::InvalidUsernameOrPassword, "Invalid email address or password");
    // Reached only with the right password; a failed attempt stays counted.
    context.limits.loginSucceeded(email, context.clientAddress);

    TimeMs previous = 0;
    const std::string ticket = openSession(context, account->playerId, &previous);
    // A previous login of 0 means there was none, and is answered with year 1 instead of a time
    // made from 0.
    return {{"SessionTicket", ticket},
            {"PlayFabId", account->playerId},
            {"NewlyCreated", false},
            {"LastLoginTime", previous ? isoTime(previous) : "0001-01-01T00:00:00Z"},
            {"SettingsForUser", settingsForUser()}};
}

// Without a PlayFabId the profile is the caller's own. PlayerId and TitleId are in the answer
// whatever the constraints say.
json getPlayerProfile(CallContext& context, const json& request) {
    RequestReader reader(request);
    const std::string playerId = reader.optionalString("PlayFabId").value_or(context.playerId);
    const json* constraints = reader.optionalObject("ProfileConstraints");
    reader.check();

    const auto profile = context.store.profile(playerId);
    if (!profile) throw ApiError(ErrorName::AccountNotFound, "Player not found");
    // Without constraints no flag is set, so Created and LastLogin stay out. Constraints that
    // leave out ShowDisplayName hide the name too: {"ShowCreated": true} gives the creation time
    // and no name.
    auto shows = [&](const char* flag) {
        return constraints && constraints->value(flag, false) == true;
    };
    json model = {{"PlayerId", profile->playerId}, {"TitleId", context.title.titleId}};
    // The display name is the one property a client sees without asking.
    if ((!constraints || shows("ShowDisplayName")) && !profile->displayName.empty())
        model["DisplayName"] = profile->displayName;
    if (shows("ShowCreated")) model["Created"] = isoTime(profile->created);
    // A player who has not logged in has 0 here, and the property is left out.
    if (shows("ShowLastLogin") && profile->lastLogin)
        model["LastLogin"] = isoTime(profile->lastLogin);
    return {{"PlayerProfile", model}};
}

// The name must pass the same displayNameProblem test as at registration before the store is
// asked; a refusal by the store is answered as a name that is not available.
json updateUserTitleDisplayName(CallContext& context, const json& request) {
    RequestReader reader(request);
    const std::string name = reader.requiredString("DisplayName");
    reader.check();
    if (const auto problem = displayNameProblem(name))
        throw ApiError::invalidField(ErrorName::InvalidParams, "DisplayName", *problem);
    if (!context.store.setDisplayName(context.playerId, name))
        throw ApiError::invalidField(ErrorName::NameNotAvailable, "DisplayName",
                                     "Name not available");
    return {{"DisplayName", name}};
}

}  // namespace vantor::backend
