// The hosted service's Node client, unchanged, calls the server's functions: it registers a
// player, asks "startGame" for a game and gets the documented reply; a client statistic write
// that would raise a verified statistic is refused with NotAuthorized.
//
//   node server-functions.mjs https://127.0.0.1:PORT   (NODE_EXTRA_CA_CERTS names the cert)
import assert from "node:assert/strict";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { PlayFab, PlayFabClient } = require("playfab-sdk");

PlayFab.settings.titleId = "VANTOR";
PlayFab.settings.productionUrl = process.argv[2];

const call = (method, request) =>
    new Promise((resolve) => PlayFabClient[method](request, (error, result) => resolve({ error, result })));

const name = "node" + Date.now().toString(36).slice(-8);
const registered = await call("RegisterPlayFabUser", {
    Email: `${name}@example.com`,
    Username: name,
    Password: "secret-" + name,
});
assert.equal(registered.error, null, JSON.stringify(registered.error));

const started = await call("ExecuteCloudScript", {
    FunctionName: "startGame",
    FunctionParameter: { Mission: 400, Level: 0, ScoreSelect: 3 },
    RevisionSelection: "Live",
    GeneratePlayStreamEvent: false,
});
assert.equal(started.error, null, JSON.stringify(started.error));
const data = started.result.data;
assert.equal(data.FunctionName, "startGame");
assert.equal(typeof data.Revision, "number");
assert.ok(Array.isArray(data.Logs));
assert.equal(typeof data.ExecutionTimeSeconds, "number");
assert.match(data.FunctionResult.GameId, /^[0-9A-F]{32}$/);
assert.ok(Number.isInteger(data.FunctionResult.Seed) && data.FunctionResult.Seed >= 0);
assert.ok(data.FunctionResult.Expires > data.FunctionResult.Issued);

const unknown = await call("ExecuteCloudScript", { FunctionName: "grantRubies" });
assert.equal(unknown.error, null);
assert.equal(unknown.result.data.Error.Error, "CloudScriptNotFound");

const raised = await call("UpdatePlayerStatistics", {
    Statistics: [{ StatisticName: "TimeAttack", Value: 599 }],
});
assert.equal(raised.error?.error, "NotAuthorized", JSON.stringify(raised));
assert.equal(raised.error.errorCode, 1089);
const zeros = await call("UpdatePlayerStatistics", {
    Statistics: [{ StatisticName: "TimeAttack", Value: 0 }, { StatisticName: "Vantor", Value: 0 }],
});
assert.equal(zeros.error, null, JSON.stringify(zeros.error));
console.log("hosted client: startGame", JSON.stringify(data.FunctionResult));
