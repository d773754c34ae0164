/*
 * Keeps counted views per owner in one small list and converts that list to text and back.
 * fromText and takeOver put their entries in through add, so the merging of equal owners, the id
 * check and the cap apply to parsed text as well as to new views. sent lowers an entry and drops
 * it once nothing is left, while countToWrite is a separate capped sum that does not touch the
 * list.
 */
#include "progression/UnsentViews.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vantor::achievements {

namespace {

constexpr char kSeparator = ',';
constexpr char kCountMark = '=';
// More views than anyone watches between two sends: a count above it is a damaged text.
constexpr int kMostViews = 100000;

// An empty text passes, because all_of is true for no characters; that is how "=1" is read back as
// views under the empty id.
bool isOwner(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

UnsentViews UnsentViews::fromText(std::string_view text) {
    UnsentViews unsent;
    while (!text.empty()) {
        const size_t end = text.find(kSeparator);
        const std::string_view item = text.substr(0, end);
        // The rest is cut off before the checks, so a continue below moves to the next item
        // instead of meeting the same one again.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t mark = item.find(kCountMark);
        if (mark == std::string_view::npos) continue;
        const std::string_view owner = item.substr(0, mark);
        const std::string_view count = item.substr(mark + 1);
        int views = 0;
        const auto [at, error] = std::from_chars(count.data(), count.data() + count.size(), views);
        // from_chars stops at the first character that is no digit: "2x" gives 2 but leaves `at`
        // short of the end, so the item is dropped.
        if (!isOwner(owner) || count.empty() || error != std::errc() ||
            at != count.data() + count.size() || views < 1 || views > kMostViews)
            continue;
        // Repeated ids are summed: "A=2,A=3" becomes one entry of 5.
        unsent.add(std::string(owner), views);
    }
    return unsent;
}

std::string UnsentViews::text() const {
    std::string out;
    for (const Entry& entry : entries_) {
        if (!out.empty()) out += kSeparator;
        out += entry.owner + kCountMark + std::to_string(entry.views);
    }
    return out;
}

void UnsentViews::add(const std::string& owner, int views) {
    // An id the text form could not carry is kept as not known rather than damage it.
    const std::string kept = isOwner(owner) ? owner : std::string();
    if (views < 1) return;
    for (Entry& entry : entries_) {
        if (entry.owner == kept) {
            entry.views = std::min(entry.views + views, kMostViews);
            return;
        }
    }
    entries_.push_back({kept, std::min(views, kMostViews)});
}

void UnsentViews::takeOver(const std::string& owner) {
    if (owner.empty() || !isOwner(owner)) return;
    const auto unknown = std::find_if(entries_.begin(), entries_.end(),
                                      [](const Entry& entry) { return entry.owner.empty(); });
    if (unknown == entries_.end()) return;
    // The count is copied first because erase invalidates `unknown`. With "=2,A=3", taking over
    // for A leaves "A=5".
    const int views = unknown->views;
    entries_.erase(unknown);
    add(owner, views);
}

int UnsentViews::of(const std::string& owner) const {
    for (const Entry& entry : entries_) {
        if (entry.owner == owner) return entry.views;
    }
    return 0;
}

void UnsentViews::sent(const std::string& owner, int views) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->owner != owner) continue;
        it->views -= views;
        if (it->views <= 0) entries_.erase(it);
        return;
    }
}

int countToWrite(int held, int unsent) {
    const int base = std::max(held, 0);
    const int added = std::max(unsent, 0);
    // Compares with the room left, since the sum itself could overflow: held 2147483640 leaves
    // room for 7, so 10 more gives the largest int.
    return added > std::numeric_limits<int>::max() - base ? std::numeric_limits<int>::max()
                                                          : base + added;
}

}  // namespace vantor::achievements
