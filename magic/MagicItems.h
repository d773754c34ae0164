#pragma once
// The player's magic items as a cast sees them: how many of skill n are held, and the use of
// one (the economy asks the backend to consume it and lowers the count when it confirms). The
// economy installs the provider; without one no item is held and nothing is used.

namespace vantor::magic {

class MagicItems {
public:
    virtual ~MagicItems() = default;
    virtual int count(int n) const = 0;
    virtual void use(int n) = 0;

    // The installed provider, or null.
    static MagicItems* provider();
    static void install(MagicItems* items);

    // Through the provider: 0 and nothing done without one.
    static int held(int n);
    static void useOne(int n);
};

}  // namespace vantor::magic
