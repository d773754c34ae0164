#pragma once
// Watched videos that the backend's count ("adview") does not hold yet, per account, as the
// save record keeps them (GameData::unsentAdViews). A video counts when it is watched, on the
// board as in the menu, whether or not the count has been read; the count is written only as
// what the backend holds just before the write plus these views, so it never goes down and a
// view is added once.
//
// The text form is the entries separated by commas, each the player id, "=" and the views:
// "5F1A2B3C4D=2,77AA01=1". Views counted while no account was known are kept under an empty
// id ("=1"); the next account that sends takes them.

#include <string>
#include <string_view>
#include <vector>

namespace vantor::achievements {

class UnsentViews {
public:
    // Entries that are not an id of letters, digits, "_" and "-" with a small positive count
    // (a damaged text) are left out.
    static UnsentViews fromText(std::string_view text);
    std::string text() const;

    void add(const std::string& owner, int views = 1);
    // The views of no known account become `owner`'s (an empty `owner` changes nothing).
    void takeOver(const std::string& owner);
    int of(const std::string& owner) const;
    // `views` of `owner`'s are now in the backend's count.
    void sent(const std::string& owner, int views);

    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string owner;
        int views = 0;
    };
    std::vector<Entry> entries_;
};

// The count to write: what the backend holds (an unreadable value counts as none) plus the
// views it lacks, never past the largest int.
int countToWrite(int held, int unsent);

}  // namespace vantor::achievements
