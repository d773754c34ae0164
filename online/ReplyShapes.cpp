/*
 * Checks the data of a backend reply against a table of expected members and returns the first
 * mismatch as a sentence, or nullopt when nothing is wrong. The call's name picks a shape, and
 * problemOf, memberProblem and valueProblem walk it together, recursing where a member is itself
 * an object. The path of the value, such as Catalog[0].ItemId, grows on the way down so the
 * message can name the place. The table is constant once built, and the reply is only read.
 */
#include "online/ReplyShapes.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace vantor {

namespace {

using nlohmann::json;

enum class Type { String, Int32, UInt32, Boolean, Object };
enum class Holds { One, List, Map };  // one value, an array of them, an object of them by key

struct Shape;

// The type describes one element, not the container: VirtualCurrency is Int32 with Holds::Map, so
// the member must be an object and each value in it an int32.
struct Member {
    const char* name;
    Type type;
    bool required;  // the game acts on it
    Holds holds = Holds::One;
    // Left null for an object whose members are not looked into, as with
    // VirtualCurrencyRechargeTimes. The shapes pointed to have static storage, so the pointers
    // stay good for the whole run.
    const Shape* shape = nullptr;  // for Type::Object: the members it has
};

struct Shape {
    std::vector<Member> members;
};

const char* typeName(Type type) {
    switch (type) {
        case Type::String:
            return "a string";
        case Type::Int32:
            return "an int32";
        case Type::UInt32:
            return "a uint32";
        case Type::Boolean:
            return "true or false";
        // Leaves the switch for the shared return below, which supplies the wording for objects.
        case Type::Object:
            break;
    }
    return "an object";
}

// A number held as unsigned is compared as unsigned, since one above the int64 range would turn
// negative if read as int64. That branch skips the lower bound, so lowest must not be above 0, nor
// highest below it. 4294967295 passes as a uint32 but not as an int32, -1 the other way round, and
// 3.0 is refused by both because it is held as a float.
bool isInt(const json& value, std::int64_t lowest, std::int64_t highest) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(highest);
    if (!value.is_number_integer()) return false;
    const auto v = value.get<std::int64_t>();
    return v >= lowest && v <= highest;
}

// Declared ahead because the three functions call each other in a circle. The depth is bounded by
// how far the shapes nest, not by how deep the reply goes.
std::optional<std::string> problemOf(const json& data, const Shape& shape, const std::string& at);

std::optional<std::string> valueProblem(const json& value, const Member& member,
                                        const std::string& at) {
    bool fits = false;
    switch (member.type) {
        case Type::String:
            fits = value.is_string();
            break;
        case Type::Int32:
            fits = isInt(value, std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max());
            break;
        case Type::UInt32:
            fits = isInt(value, 0, std::numeric_limits<std::uint32_t>::max());
            break;
        case Type::Boolean:
            fits = value.is_boolean();
            break;
        case Type::Object:
            // Breaking out keeps fits false, so the value is reported as not an object; a real
            // object returns on the next line and never reaches the check of fits.
            if (!value.is_object()) break;
            return member.shape ? problemOf(value, *member.shape, at + ".") : std::nullopt;
    }
    if (fits) return std::nullopt;
    return at + " is not " + typeName(member.type);
}

// Unwraps the container and checks each element by itself, stopping at the first that fails. An
// empty list or map passes, even for a required member. A null element does not count as absent
// here: a null first entry gives "Inventory[0] is not an object".
std::optional<std::string> memberProblem(const json& value, const Member& member,
                                         const std::string& at) {
    switch (member.holds) {
        case Holds::One:
            return valueProblem(value, member, at);
        case Holds::List:
            if (!value.is_array()) return at + " is not a list";
            for (std::size_t i = 0; i < value.size(); ++i)
                if (auto problem =
                        valueProblem(value[i], member, at + "[" + std::to_string(i) + "]"))
                    return problem;
            return std::nullopt;
        case Holds::Map:
            if (!value.is_object()) return at + " is not an object";
            for (const auto& [key, element] : value.items())
                if (auto problem = valueProblem(element, member, at + "[\"" + key + "\"]"))
                    return problem;
            return std::nullopt;
    }
    return std::nullopt;
}

// Walks the shape rather than the reply, so members the shape does not list are ignored. Both
// callers make sure that data is an object first, which lets a wrong kind of value be named as
// such instead of as a missing member.
std::optional<std::string> problemOf(const json& data, const Shape& shape, const std::string& at) {
    for (const Member& member : shape.members) {
        const auto found = data.find(member.name);
        const std::string where = at + member.name;
        // A null is an absent member, as the server reads requests.
        if (found == data.end() || found->is_null()) {
            // Required counts only once the enclosing object is there: a GetPlayerStatistics reply
            // of {} passes, while one whose Statistics list holds an empty object gives
            // "Statistics[0].StatisticName is missing".
            if (member.required) return where + " is missing";
            continue;
        }
        if (auto problem = memberProblem(*found, member, where)) return problem;
    }
    return std::nullopt;
}

// The contract's types. `required` marks what the game cannot act without: the balance that
// tells a grant or a charge happened, the uses left, the ticket of a login, a record's value,
// a score, the inventory's lists; the rest is checked when it is there.
const Shape kBalanceChange{{{"Balance", Type::Int32, true},
                            {"BalanceChange", Type::Int32, true},
                            {"PlayFabId", Type::String, false},
                            {"VirtualCurrency", Type::String, false}}};
// RemainingUses may be absent from an item here, although the ConsumeItem reply must carry it.
const Shape kItemInstance{{{"ItemId", Type::String, true},
                           {"ItemInstanceId", Type::String, true},
                           {"RemainingUses", Type::Int32, false},
                           {"UsesIncrementedBy", Type::Int32, false},
                           {"ItemClass", Type::String, false},
                           {"CatalogVersion", Type::String, false},
                           {"DisplayName", Type::String, false},
                           {"PurchaseDate", Type::String, false},
                           {"UnitCurrency", Type::String, false},
                           {"UnitPrice", Type::UInt32, false}}};
const Shape kConsumable{{{"UsageCount", Type::UInt32, false}}};
const Shape kCatalogItem{{{"ItemId", Type::String, true},
                          {"VirtualCurrencyPrices", Type::UInt32, false, Holds::Map},
                          {"Consumable", Type::Object, false, Holds::One, &kConsumable},
                          {"ItemClass", Type::String, false},
                          {"CatalogVersion", Type::String, false},
                          {"DisplayName", Type::String, false},
                          {"Description", Type::String, false}}};
const Shape kLeaderboardEntry{{{"Position", Type::Int32, false},
                               {"StatValue", Type::Int32, true},
                               {"PlayFabId", Type::String, false},
                               {"DisplayName", Type::String, false}}};
const Shape kStatistic{{{"StatisticName", Type::String, true},
                        {"Value", Type::Int32, true},
                        {"Version", Type::UInt32, false}}};
// Value has to be a string even where it holds a number: "1" passes, a bare 1 does not.
const Shape kDataRecord{{{"Value", Type::String, true},
                         {"LastUpdated", Type::String, false},
                         {"Permission", Type::String, false}}};
// Nothing is required, so a profile without a DisplayName passes; LoginManager::NickChk reads that
// as an empty name and asks the player for one.
const Shape kProfile{{{"PlayerId", Type::String, false},
                      {"DisplayName", Type::String, false},
                      {"TitleId", Type::String, false},
                      {"Created", Type::String, false},
                      {"LastLogin", Type::String, false}}};
const Shape kSettings{{{"NeedsAttribution", Type::Boolean, false},
                       {"GatherDeviceInfo", Type::Boolean, false},
                       {"GatherFocusInfo", Type::Boolean, false}}};

struct CallShape {
    const char* call;
    Shape shape;
};

const std::vector<CallShape>& callShapes() {
    // Built on the first call, not at start-up, because the entries copy shapes such as
    // kBalanceChange, which must have been constructed by then. An entry with no members, as for
    // UpdatePlayerStatistics, accepts any object.
    static const std::vector<CallShape> shapes = {
        {"AddUserVirtualCurrency", kBalanceChange},
        {"SubtractUserVirtualCurrency", kBalanceChange},
        {"ConsumeItem",
         {{{"RemainingUses", Type::Int32, true}, {"ItemInstanceId", Type::String, false}}}},
        {"GetCatalogItems", {{{"Catalog", Type::Object, false, Holds::List, &kCatalogItem}}}},
        {"GetLeaderboard",
         {{{"Leaderboard", Type::Object, false, Holds::List, &kLeaderboardEntry},
           {"Version", Type::Int32, false},
           {"NextReset", Type::String, false}}}},
        {"GetPlayerProfile", {{{"PlayerProfile", Type::Object, false, Holds::One, &kProfile}}}},
        {"GetPlayerStatistics", {{{"Statistics", Type::Object, false, Holds::List, &kStatistic}}}},
        {"GetUserData",
         {{{"Data", Type::Object, false, Holds::Map, &kDataRecord},
           {"DataVersion", Type::UInt32, false}}}},
        {"GetUserInventory",
         {{{"Inventory", Type::Object, true, Holds::List, &kItemInstance},
           {"VirtualCurrency", Type::Int32, true, Holds::Map},
           {"VirtualCurrencyRechargeTimes", Type::Object, false, Holds::Map}}}},
        {"LoginWithEmailAddress",
         {{{"SessionTicket", Type::String, true},
           {"PlayFabId", Type::String, true},
           {"NewlyCreated", Type::Boolean, false},
           {"LastLoginTime", Type::String, false},
           {"SettingsForUser", Type::Object, false, Holds::One, &kSettings}}}},
        {"RegisterPlayFabUser",
         {{{"SessionTicket", Type::String, true},
           {"PlayFabId", Type::String, true},
           {"Username", Type::String, false},
           {"SettingsForUser", Type::Object, false, Holds::One, &kSettings}}}},
        {"PurchaseItem", {{{"Items", Type::Object, false, Holds::List, &kItemInstance}}}},
        {"UpdatePlayerStatistics", {{}}},
        {"UpdateUserData", {{{"DataVersion", Type::UInt32, false}}}},
        {"UpdateUserTitleDisplayName", {{{"DisplayName", Type::String, true}}}},
    };
    return shapes;
}

}  // namespace

std::optional<std::string> replyShapeProblem(std::string_view callName, const json& data) {
    constexpr std::string_view prefix = "/Client/";
    // The name matches with or without the prefix: "/Client/GetLeaderboard" and "GetLeaderboard"
    // find the same entry. The rest must be equal to the letter.
    if (callName.substr(0, prefix.size()) == prefix) callName.remove_prefix(prefix.size());
    for (const CallShape& entry : callShapes()) {
        if (callName != entry.call) continue;
        if (!data.is_object()) return std::string("the reply's data is not an object");
        return problemOf(data, entry.shape, "");
    }
    // A call without an entry counts as having no problem, so a new call's replies go unchecked
    // until it is added to the table.
    return std::nullopt;
}

}  // namespace vantor
