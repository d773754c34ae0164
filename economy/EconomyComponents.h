#pragma once
// The economy's component types (energy, the hourly gift and its picks) and its script
// command for the network time.

namespace vantor {

class Engine;
class HttpClient;
class ScriptRunner;

void registerEconomy(Engine& engine);
// The network time of the game: one request through `http` to the NetworkTimeUrl setting, or,
// when that is empty, to the time path of the backend the game uses (started on first use).
void installNetworkTime(HttpClient& http);
// "nettime": the time server that scripts control.
//   nettime Wed, 01 Jul 2026 12:00:00 GMT   answer this date; it moves on with the game's clock
//   nettime +400 | nettime -60               move the answered date (time spent away)
//   nettime header TEXT                      answer TEXT as the date header, as it stands
//   nettime off                              answer nothing, as with no network
//   nettime zone +09:00                      the device's time zone (the default: the system's)
void installEconomyScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
