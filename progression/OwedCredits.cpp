/*
 * Keeps the list of owed rewards in memory and converts it to and from its text form. An entry is
 * added by claimed, confirmed by flagStored or settle, given an id by giveRequestId, offered by
 * nextDue and counted by paid, which removes it with its last part. Searches run from the front,
 * so older entries are served first. Nothing here saves: the caller has to store text() after a
 * change.
 */
#include "progression/OwedCredits.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace vantor::achievements {

namespace {

// None of these marks passes isWordChar or is the "-" an owner may hold, so a search for a mark
// cannot stop inside a valid key, owner or id. A new mark must keep to that.
constexpr char kSeparator = ',';
constexpr char kUnconfirmedMark = '?';
constexpr char kOwnerMark = '@';
constexpr char kGivenMark = '+';
constexpr char kRequestMark = '#';
constexpr char kPartMark = '.';
// More parts than any reward has: a count above it is a damaged text.
constexpr int kMostParts = 99;

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isKey(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isWordChar);
}

// Accepts an empty text, unlike isKey, because an empty owner means not known. A reader that needs
// a real id has to test for empty itself.
bool isOwner(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return isWordChar(c) || c == '-'; });
}

// "mission1+3@5F1A2B?" and the forms without the optional parts.
std::optional<OwedCredit> entryFrom(std::string_view item) {
    // The optional parts are cut off from the back, the reverse of the order textOf writes them,
    // until only the key is left. "chobochk+3@5F1A?" gives unconfirmed, then owner 5F1A, then 3
    // parts, then key chobochk.
    OwedCredit entry;
    // The empty test guards back(). An empty item, as between two commas, goes on to the key check
    // and is dropped there.
    entry.confirmed = item.empty() || item.back() != kUnconfirmedMark;
    if (!entry.confirmed) item.remove_suffix(1);
    if (const size_t hash = item.find(kRequestMark); hash != std::string_view::npos) {
        const std::string_view id = item.substr(hash + 1);
        if (!isKey(id)) return std::nullopt;
        entry.requestId = std::string(id);
        item = item.substr(0, hash);
    }
    if (const size_t at = item.find(kOwnerMark); at != std::string_view::npos) {
        const std::string_view owner = item.substr(at + 1);
        if (owner.empty() || !isOwner(owner)) return std::nullopt;
        entry.owner = std::string(owner);
        item = item.substr(0, at);
    }
    if (const size_t plus = item.find(kGivenMark); plus != std::string_view::npos) {
        const std::string_view given = item.substr(plus + 1);
        const auto [end, error] =
            std::from_chars(given.data(), given.data() + given.size(), entry.given);
        // from_chars stops at the first character that is no digit, so the end test is what
        // refuses "3x". "+0" is refused too, as textOf leaves a zero count out.
        if (given.empty() || error != std::errc() || end != given.data() + given.size() ||
            entry.given < 1 || entry.given > kMostParts)
            return std::nullopt;
        item = item.substr(0, plus);
    }
    if (!isKey(item)) return std::nullopt;
    entry.key = std::string(item);
    return entry;
}

}  // namespace

OwedCredits OwedCredits::fromText(std::string_view text) {
    OwedCredits owed;
    while (!text.empty()) {
        const size_t end = text.find(kSeparator);
        const std::string_view item = text.substr(0, end);
        // Without a further comma the rest becomes empty and the loop ends. A damaged item is
        // skipped by itself; the entries around it are kept.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (auto entry = entryFrom(item)) owed.entries_.push_back(std::move(*entry));
    }
    return owed;
}

namespace {

// The order of the parts is the one entryFrom relies on, so the two must change together. Without
// owners the request ids are left out as well, since they also differ from run to run.
std::string textOf(const std::vector<OwedCredit>& entries, bool withOwners) {
    std::string out;
    for (const OwedCredit& entry : entries) {
        if (!out.empty()) out += kSeparator;
        out += entry.key;
        if (entry.given > 0) out += kGivenMark + std::to_string(entry.given);
        if (withOwners && !entry.owner.empty()) out += kOwnerMark + entry.owner;
        if (withOwners && !entry.requestId.empty()) out += kRequestMark + entry.requestId;
        if (!entry.confirmed) out += kUnconfirmedMark;
    }
    return out;
}

}  // namespace

std::string OwedCredits::text() const {
    return textOf(entries_, true);
}

std::string OwedCredits::keysText() const {
    return textOf(entries_, false);
}

OwedCredits OwedCredits::ofOwner(const std::string& owner) const {
    OwedCredits theirs;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(theirs.entries_),
                 [&](const OwedCredit& entry) { return entry.owner == owner; });
    return theirs;
}

void OwedCredits::claimed(const std::string& key, const std::string& owner) {
    if (!isKey(key)) return;
    // An id that the text form could not carry is kept as not known rather than damage it.
    OwedCredit entry{key, isOwner(owner) ? owner : std::string(), false, 0, {}};
    // Compares with the cleaned owner in entry, not the argument. A confirmed entry of the same
    // key does not count as known, so a claim made after it adds a second entry.
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const OwedCredit& e) {
        return e.key == entry.key && e.owner == entry.owner && !e.confirmed;
    });
    if (!known) entries_.push_back(std::move(entry));
}

void OwedCredits::flagStored(const std::string& key, const std::string& owner) {
    // Cleans the owner the same way claimed did; otherwise an entry stored with an empty owner
    // would not be found again.
    const std::string kept = isOwner(owner) ? owner : std::string();
    for (OwedCredit& entry : entries_) {
        if (entry.key == key && entry.owner == kept && !entry.confirmed) {
            entry.confirmed = true;
            return;
        }
    }
}

bool OwedCredits::settle(const std::string& signedIn,
                         const std::function<std::optional<Flag>(const std::string& key)>& flagOf) {
    bool changed = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool own = !it->owner.empty() && it->owner == signedIn;
        const bool ownerless = it->owner.empty();
        // A confirmed entry is owed whatever the flag says now; only one of no known account
        // asks, to find out whether the account signed in is the one that claimed it.
        const bool judged = !it->confirmed ? own || ownerless : ownerless && !signedIn.empty();
        // Entries that are not judged get nullopt without a call to flagOf, match neither branch
        // below and stay as they are.
        const std::optional<Flag> flag = judged ? flagOf(it->key) : std::nullopt;
        if (flag == Flag::Claimed) {
            it->confirmed = true;
            // With nobody known as signed in the owner stays empty, and a later settle with a
            // known id can still assign it.
            if (ownerless) it->owner = signedIn;
            changed = true;
        } else if (flag == Flag::Unclaimed && !it->confirmed) {
            // erase returns the following entry, so the increment below must be skipped or that
            // entry would go unjudged. A confirmed entry without an owner is not removed here: the
            // flag may belong to another account.
            it = entries_.erase(it);
            changed = true;
            continue;
        }
        ++it;
    }
    return changed;
}

std::optional<OwedPart> OwedCredits::nextDue(
    const std::string& signedIn,
    const std::function<bool(const std::string& key)>& isClaimed) const {
    for (const OwedCredit& entry : entries_) {
        if (entry.confirmed && entry.owner == signedIn && isClaimed(entry.key)) {
            // The id changes only when paid raises the count: request id 9c1e07 with 3 parts given
            // yields "9c1e07.3" on each retry, then "9c1e07.4".
            const std::string id = entry.requestId.empty()
                                       ? std::string()
                                       : entry.requestId + kPartMark + std::to_string(entry.given);
            return OwedPart{entry.key, entry.owner, entry.given, id};
        }
    }
    return std::nullopt;
}

namespace {

// The entry `part` was asked for: confirmed, of its key and owner, at its part.
bool isEntryOf(const OwedCredit& entry, const OwedPart& part) {
    return entry.confirmed && entry.key == part.key && entry.owner == part.owner &&
           entry.given == part.part;
}

}  // namespace

bool OwedCredits::giveRequestId(const std::string& signedIn,
                                const std::function<bool(const std::string& key)>& isClaimed,
                                const std::string& requestId) {
    const std::optional<OwedPart> due = nextDue(signedIn, isClaimed);
    // The id must pass isKey, because entryFrom drops a whole entry whose id does not, and the
    // reward would be lost on the next load.
    if (!due || !due->requestId.empty() || !isKey(requestId)) return false;
    // nextDue returns a copy, so the entry itself is looked up again to be changed.
    for (OwedCredit& entry : entries_) {
        if (isEntryOf(entry, *due)) {
            entry.requestId = requestId;
            return true;
        }
    }
    return false;
}

bool OwedCredits::paid(const OwedPart& part, int parts) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const OwedCredit& entry) { return isEntryOf(entry, part); });
    if (it == entries_.end()) return false;
    // Raising the count makes a repeated answer for the same part match no longer. Of 8 parts,
    // part 6 leaves the count at 7 and returns false; part 7 makes it 8 and the entry goes.
    ++it->given;
    if (it->given < parts) return false;
    entries_.erase(it);
    return true;
}

}  // namespace vantor::achievements
