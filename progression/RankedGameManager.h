#pragma once
// Ranked games between the board and the server. When the Game scene starts a game that ranks
// (progression/RankedGames.h), it asks the server for a game ("startGame": its id and seed);
// the board plays it on that seed if it has come by the start, else on a local seed, and then
// the game is not ranked. At the end the game's replay goes to the server ("submitGame"), which
// plays it again and only then writes the ranked statistic; its success raises the loaded
// record and, for a Google Play Games player's Vantor game, posts the score there too.
//
// A finished game is kept in the save record, for the account it was played by, until the
// server has answered for it: a lost reply or a server that is down loses nothing, and the
// next start of a menu or Game scene sends it again (the server counts a game once).
//
// The result panel's RankedNote says what became of the game: not ranked (played offline, or
// started before the server's game came), being sent, ranked, kept for later, or refused.

#include <memory>
#include <optional>
#include <string>

#include "board/RankedPlay.h"
#include "engine/Component.h"
#include "progression/RankedGames.h"

namespace vantor {

class RankedGameManager : public Component, public RankedPlay {
public:
    static RankedGameManager* instance;

    const char* className() const override { return "RankedGameManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    std::uint32_t seedFor(const rules::Selection& selection, std::uint32_t localSeed) override;
    void finished(const std::optional<rules::Replay>& replay,
                  const rules::GameState& end) override;

    // Sends the signed-in player's unsent games again.
    void SendUnsentGames();
    // The server's game for the next start, when it has come and no game has taken it.
    const std::optional<ranked::Ticket>& ticket() const { return ticket_; }
    // Whether the game being played goes to a ranking.
    bool playingRanked() const { return playing_.has_value(); }

    // What the result panel's note says, by its text key ("" while it says nothing).
    std::string note;

private:
    void askForGame(const rules::Selection& selection);
    void showNote(const std::string& key);
    static void submit(const std::string& owner, const ranked::UnsentGame& game);
    static void noteFor(const std::string& gameId, const std::string& key);
    static void answered(const std::string& owner, const ranked::UnsentGame& game,
                         const ranked::SubmitAnswer& answer);

    std::string owner_;  // the player the server's game was issued to
    std::optional<ranked::Ticket> ticket_;
    std::optional<ranked::Ticket> playing_;
    std::string sentGame_;  // the id of the game this scene sent
    bool seedTaken_ = false;
    bool waitingForGame_ = false;            // the server's startGame reply has not come yet
    bool startedBeforeTheGameCame_ = false;  // the game took a local seed while waiting for it
    bool rankable_ = false;                  // the game started is one that ranks
    std::shared_ptr<RankedGameManager*> alive_ = std::make_shared<RankedGameManager*>(this);
};

}  // namespace vantor
