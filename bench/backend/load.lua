-- wrk script of the backend load test. BENCH_CALL picks the request (or "Mixed" for all of
-- them in turn); BENCH_TICKETS names the
-- file of "<ticket> <instance>" lines from seed.py, one player per wrk thread; with
-- BENCH_SPREAD=1 every request goes to the next player of the file instead (each thread
-- starting elsewhere), so writes touch as many players as the file holds.

local call = os.getenv("BENCH_CALL")
local lines = {}
for line in io.lines(os.getenv("BENCH_TICKETS")) do lines[#lines + 1] = line end
local spread = os.getenv("BENCH_SPREAD") == "1"
local started = 0

function setup(thread)
    started = started + 1
    local ticket, instance = lines[(started - 1) % #lines + 1]:match("(%S+) (%S+)")
    thread:set("ticket", ticket)
    thread:set("instance", instance)
    thread:set("first", (started - 1) * 6151)
end

local headers
local sent = 0
local trades = 0

function init(args)
    headers = { ["Content-Type"] = "application/json", ["X-Authorization"] = ticket }
end

local purchase = '{"CatalogVersion":"Magic","ItemId":"magic1","VirtualCurrency":"RB","Price":5}'

local mix = { "GetUserData", "UpdateUserData", "GetLeaderboard", "PurchaseConsume",
              "UpdateUserData", "GetUserData" }

function request()
    sent = sent + 1
    if spread then
        headers["X-Authorization"] = lines[(first + sent) % #lines + 1]:match("(%S+)")
    end
    local call = call
    if call == "Mixed" then
        -- The soak test's mix: reads and writes of data, rankings, purchases.
        call = mix[(sent - 1) % #mix + 1]
    end
    if call == "GetUserData" then
        return wrk.format("POST", "/Client/GetUserData", headers, "{}")
    elseif call == "UpdateUserData" then
        return wrk.format("POST", "/Client/UpdateUserData", headers,
                          '{"Data":{"bestcombo":"' .. sent .. '"}}')
    elseif call == "GetLeaderboard" then
        return wrk.format("POST", "/Client/GetLeaderboard", headers,
                          '{"StatisticName":"Vantor","StartPosition":0,"MaxResultsCount":50}')
    elseif call == "PurchaseConsume" then
        -- Buy one use, spend one use: the stock stays where seeding left it.
        trades = trades + 1
        if trades % 2 == 1 then
            return wrk.format("POST", "/Client/PurchaseItem", headers, purchase)
        end
        return wrk.format("POST", "/Client/ConsumeItem", headers,
                          '{"ItemInstanceId":"' .. instance .. '","ConsumeCount":1}')
    end
    return wrk.format("GET", "/userdata.json")  -- nginx's static file
end

function done(summary, latency, requests)
    local seconds = summary.duration / 1e6
    local e = summary.errors
    io.write(string.format("RESULT %s %.0f %.3f %.3f %d %d status=%d connect=%d read=%d write=%d timeout=%d\n",
                           call, summary.requests / seconds,
                           latency:percentile(50) / 1000, latency:percentile(99) / 1000,
                           e.status + e.connect + e.read + e.write + e.timeout, summary.requests,
                           e.status, e.connect, e.read, e.write, e.timeout))
end
