#pragma once
// What the login hands on, once the account is in, to the managers above it: the wallet loads
// the balance and the items (economy/RubyManager), the score records load the bests and write
// a new account's key set and statistics (progression/ScoreManager). Each answers its interface
// and sets `current` while its scene runs; the login reaches them through these, never by name.

namespace vantor {

class WalletLoader {
public:
    static inline WalletLoader* current = nullptr;
    virtual void GetInventory() = 0;
    virtual void DataText() = 0;

protected:
    ~WalletLoader() = default;
};

class RecordsLoader {
public:
    static inline RecordsLoader* current = nullptr;
    virtual void ScoreLoad() = 0;
    virtual void SetStat() = 0;
    virtual void SetPlayerData() = 0;  // a new account's key set; it hands back to the login

protected:
    ~RecordsLoader() = default;
};

}  // namespace vantor
