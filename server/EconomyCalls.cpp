// Virtual currencies, the catalogue and the player's inventory.

#include "server/Calls.h"
#include "server/Clock.h"
#include "server/Credentials.h"
#include "server/RequestReader.h"

namespace vantor::backend {

namespace {

using nlohmann::json;

// Takes the title's default catalogue when the request names none. The caller chooses the error:
// getCatalogItems reports InvalidParams, purchaseItem ItemNotFound. The reference points into the
// title's configuration, so it must not outlive it.
const CatalogConfig& catalogOf(CallContext& context, const std::optional<std::string>& version,
                               ErrorName missing) {
    const CatalogConfig* catalog =
        context.title.findCatalog(version.value_or(context.title.defaultCatalog));
    if (!catalog) throw ApiError::invalidField(missing, "CatalogVersion", "Catalog not found");
    return *catalog;
}

json itemInstanceJson(const ItemInstance& item) {
    json result = {{"ItemId", item.itemId},
                   {"ItemInstanceId", item.instanceId},
                   {"ItemClass", item.itemClass},
                   {"CatalogVersion", item.catalogVersion},
                   {"DisplayName", item.displayName},
                   {"PurchaseDate", isoTime(item.purchased)},
                   {"UnitCurrency", item.unitCurrency},
                   {"UnitPrice", item.unitPrice}};
    // An item without a count of uses goes out without the field, not with a zero.
    if (item.remainingUses > 0) result["RemainingUses"] = item.remainingUses;
    return result;
}

// What the add and subtract calls share. After readCurrencyRequest the amount is above zero and
// the currency is one of the title's; the direction is the caller's to apply.
struct CurrencyRequest {
    std::string currency;
    std::int32_t amount;
};

CurrencyRequest readCurrencyRequest(CallContext& context, const json& request) {
    RequestReader reader(request);
    CurrencyRequest result{reader.requiredString("VirtualCurrency"),
                           reader.requiredInt32("Amount")};
    reader.check();
    // A negative amount would turn a call round: subtracting -5 would add 5, past the bounds that
    // addUserVirtualCurrency applies to grants.
    if (result.amount <= 0)
        throw ApiError::invalidField(ErrorName::InvalidParams, "Amount",
                                     "Amount must be a positive number.");
    if (!context.title.findCurrency(result.currency))
        throw ApiError::invalidField(ErrorName::InvalidVirtualCurrency, "VirtualCurrency",
                                     "Unknown virtual currency: " + result.currency);
    return result;
}

// The figures come from the store's BalanceChange, not from the amount asked for, so the reply
// shows what was really applied.
json balanceJson(CallContext& context, const CurrencyRequest& request,
                 const BalanceChange& change) {
    return {{"PlayFabId", context.playerId},
            {"VirtualCurrency", request.currency},
            {"BalanceChange", change.change},
            {"Balance", change.balance}};
}

}  // namespace

json getCatalogItems(CallContext& context, const json& request) {
    RequestReader reader(request);
    const auto version = reader.optionalString("CatalogVersion");
    reader.check();
    const CatalogConfig& catalog = catalogOf(context, version, ErrorName::InvalidParams);
    json items = json::array();
    for (const auto& item : catalog.items) {
        json entry = {{"ItemId", item.itemId},
                      {"ItemClass", item.itemClass},
                      {"CatalogVersion", catalog.version},
                      {"DisplayName", item.displayName},
                      {"Description", item.description},
                      {"VirtualCurrencyPrices", item.prices},
                      {"CanBecomeCharacter", false},
                      {"IsStackable", false},
                      {"IsTradable", false},
                      {"IsLimitedEdition", false},
                      {"InitialLimitedEditionCount", 0}};
        // Present only for items that are used up; a usageCount of 0 leaves the field out.
        if (item.usageCount > 0) entry["Consumable"] = {{"UsageCount", item.usageCount}};
        items.push_back(std::move(entry));
    }
    return {{"Catalog", items}};
}

json getUserInventory(CallContext& context, const json&) {
    const Inventory inventory = context.store.inventory(context.playerId);
    json items = json::array();
    for (const auto& item : inventory.items)
        items.push_back(itemInstanceJson(item));
    json balances = json::object();
    // Runs over the title's currencies, not the player's balances: a currency the player never
    // held is shown as 0, and a balance in a currency the title does not list is left out.
    for (const auto& currency : context.title.currencies) {
        auto found = inventory.balances.find(currency.code);
        balances[currency.code] = found == inventory.balances.end() ? 0 : found->second;
    }
    return {{"Inventory", items},
            {"VirtualCurrency", balances},
            {"VirtualCurrencyRechargeTimes", json::object()}};
}

// Every check against the catalogue comes before the store is called, so a refused order has
// changed nothing. The order is then filled from the catalogue entry, and the request supplies
// only values already found equal to it.
json purchaseItem(CallContext& context, const json& request) {
    RequestReader reader(request);
    const std::string itemId = reader.requiredString("ItemId");
    const std::string currency = reader.requiredString("VirtualCurrency");
    const std::int32_t price = reader.requiredInt32("Price");
    const auto version = reader.optionalString("CatalogVersion");
    reader.check();

    const CatalogConfig& catalog = catalogOf(context, version, ErrorName::ItemNotFound);
    const CatalogItemConfig* item = catalog.findItem(itemId);
    if (!item)
        throw ApiError::invalidField(ErrorName::ItemNotFound, "ItemId",
                                     "Item not found: " + itemId);
    if (!context.title.findCurrency(currency))
        throw ApiError::invalidField(ErrorName::InvalidVirtualCurrency, "VirtualCurrency",
                                     "Unknown virtual currency: " + currency);
    // The currency exists in the title by now; this asks whether the item has a price in it, which
    // is a different error.
    const auto listed = item->prices.find(currency);
    if (listed == item->prices.end())
        throw ApiError::invalidField(ErrorName::WrongVirtualCurrency, "VirtualCurrency",
                                     "The item is not sold for " + currency);
    // The client sends the price it showed the player, and it must match exactly. With 100 listed,
    // a request with 90 or 110 is refused and the message gives 100, so a client with an old
    // catalogue cannot charge an amount the player did not see.
    if (listed->second != price)
        throw ApiError::invalidField(
            ErrorName::WrongPrice, "Price",
            "The item costs " + std::to_string(listed->second) + " " + currency);

    // Filled by position, so the order of these values must follow PurchaseOrder's fields. The
    // first is a new instance id of 16 hex digits.
    PurchaseOrder order{randomHex(8),    item->itemId,      item->itemClass,
                        catalog.version, item->displayName, currency,
                        price,           item->usageCount,  context.now};
    const PurchaseResult result = context.store.purchase(context.playerId, order);
    // Tested before result.instance is used, since without funds there is no purchase to describe.
    if (result.insufficientFunds)
        throw ApiError(ErrorName::InsufficientFunds, "Insufficient funds");
    json bought = itemInstanceJson(result.instance);
    // The uses this purchase brought, taken from the catalogue; RemainingUses in the same object
    // comes from the instance the store returned.
    if (item->usageCount > 0) bought["UsesIncrementedBy"] = item->usageCount;
    return {{"Items", json::array({bought})}};
}

json consumeItem(CallContext& context, const json& request) {
    RequestReader reader(request);
    const std::string instanceId = reader.requiredString("ItemInstanceId");
    const std::int32_t count = reader.requiredInt32("ConsumeCount");
    reader.check();
    // Refused before the store sees it, as a negative count would otherwise be taken off as an
    // increase.
    if (count <= 0)
        throw ApiError::invalidField(ErrorName::InvalidParams, "ConsumeCount",
                                     "ConsumeCount must be a positive number.");
    const ConsumeResult result = context.store.consume(context.playerId, instanceId, count);
    // The two failures throw, so only Consumed reaches the reply below. A new ConsumeStatus needs
    // its own case here, or it would be answered as a success.
    switch (result.status) {
        case ConsumeStatus::NotFound:
            throw ApiError::invalidField(ErrorName::ItemNotFound, "ItemInstanceId",
                                         "Item instance not found");
        case ConsumeStatus::NoRemainingUses:
            throw ApiError(ErrorName::NoRemainingUses, "The item has fewer uses left than asked");
        case ConsumeStatus::Consumed:
            break;
    }
    return {{"ItemInstanceId", instanceId}, {"RemainingUses", result.remainingUses}};
}

// Passes four gates in order: the title's permission, a well-formed request, the bound on one
// grant, and the bound per day. The balance changes only after the last, so a refused grant leaves
// it as it was.
json addUserVirtualCurrency(CallContext& context, const json& request) {
    if (!context.title.permissions.addVirtualCurrency)
        throw ApiError(ErrorName::NotAuthorized, "This title does not let clients add currency.");
    const CurrencyRequest add = readCurrencyRequest(context, request);
    // The client may add currency because the game's rewards need it; the title bounds how
    // much, so a modified client cannot set its balance at will.
    const ClientGrantConfig& bound = context.title.clientGrants;
    // A maxAmount of 0 turns this bound off. With 50, a grant of 50 passes and 51 is refused.
    if (bound.maxAmount > 0 && add.amount > bound.maxAmount)
        throw ApiError::invalidField(
            ErrorName::InvalidParams, "Amount",
            "A client grant is at most " + std::to_string(bound.maxAmount) + ".");
    // Takes the whole amount, not one attempt, from a bucket kept per player and currency. The
    // bucket refills steadily instead of at midnight: with a maxPerDay of 8640 it regains 0.1 a
    // second, so a grant of 100 is made good after 1000 seconds. A result other than 0 is the wait
    // in milliseconds.
    if (const auto wait =
            context.limits.grant(context.playerId, add.currency, add.amount, context.now))
        throw ApiError::rateLimited("Clients may grant at most " + std::to_string(bound.maxPerDay) +
                                        " " + add.currency + " a day; try again later.",
                                    wait);
    return balanceJson(context, add,
                       context.store.changeBalance(context.playerId, add.currency, add.amount));
}

// Has its own permission and no grant bound, since it can only lower a balance.
json subtractUserVirtualCurrency(CallContext& context, const json& request) {
    if (!context.title.permissions.subtractVirtualCurrency)
        throw ApiError(ErrorName::NotAuthorized,
                       "This title does not let clients subtract currency.");
    const CurrencyRequest subtract = readCurrencyRequest(context, request);
    // The amount lies between 1 and 2147483647, so negating it cannot overflow; a request for 30
    // reaches the store as -30.
    return balanceJson(context, subtract,
                       context.store.changeBalance(context.playerId, subtract.currency,
                                                   -std::int64_t{subtract.amount}));
}

}  // namespace vantor::backend
