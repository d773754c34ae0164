#include "progression/OwedCredits.h"

#include <algorithm>

namespace vantor::achievements {

namespace {

constexpr char kSeparator = ',';
constexpr char kUnconfirmedMark = '?';

bool isKey(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

}  // namespace

OwedCredits OwedCredits::fromText(std::string_view text) {
    OwedCredits owed;
    while (!text.empty()) {
        const size_t end = text.find(kSeparator);
        std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const bool unconfirmed = !item.empty() && item.back() == kUnconfirmedMark;
        if (unconfirmed) item.remove_suffix(1);
        if (isKey(item)) owed.entries_.push_back({std::string(item), !unconfirmed});
    }
    return owed;
}

std::string OwedCredits::text() const {
    std::string out;
    for (const OwedCredit& entry : entries_) {
        if (!out.empty()) out += kSeparator;
        out += entry.key;
        if (!entry.confirmed) out += kUnconfirmedMark;
    }
    return out;
}

void OwedCredits::claimed(const std::string& key) {
    if (isKey(key)) entries_.push_back({key, false});
}

void OwedCredits::flagStored(const std::string& key) {
    for (OwedCredit& entry : entries_) {
        if (entry.key == key && !entry.confirmed) {
            entry.confirmed = true;
            return;
        }
    }
}

void OwedCredits::flagRefused(const std::string& key) {
    const auto it = std::find(entries_.begin(), entries_.end(), OwedCredit{key, false});
    if (it != entries_.end()) entries_.erase(it);
}

bool OwedCredits::settle(const std::function<std::optional<Flag>(const std::string& key)>& flagOf) {
    bool changed = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const std::optional<Flag> flag = it->confirmed ? std::nullopt : flagOf(it->key);
        if (flag == Flag::Claimed) {
            it->confirmed = true;
            changed = true;
        } else if (flag == Flag::Unclaimed) {
            it = entries_.erase(it);
            changed = true;
            continue;
        }
        ++it;
    }
    return changed;
}

std::optional<std::string> OwedCredits::nextDue(
    const std::function<bool(const std::string& key)>& isClaimed) const {
    for (const OwedCredit& entry : entries_) {
        if (entry.confirmed && isClaimed(entry.key)) return entry.key;
    }
    return std::nullopt;
}

void OwedCredits::paid(const std::string& key) {
    const auto it = std::find(entries_.begin(), entries_.end(), OwedCredit{key, true});
    if (it != entries_.end()) entries_.erase(it);
}

}  // namespace vantor::achievements
