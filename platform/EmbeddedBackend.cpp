#include "platform/EmbeddedBackend.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "server/BackendServer.h"
#include "server/TitleConfig.h"

namespace vantor {
namespace {

constexpr const char* kShippedFreeCurrency = "FM";
// Argon2id at 19 MiB and two passes, the smallest cost commonly recommended for passwords: the
// game holds the whole cost while it signs a player in, and the shipped 64 MiB would be most
// of its memory at that moment. One player signs in at a time, so one hashing thread.
constexpr std::uint64_t kPasswordHashOps = 2;
constexpr std::uint64_t kPasswordHashKiB = 19 * 1024;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string EmbeddedBackend::renameFreeCurrency(const std::string& titleJson,
                                                const std::string& code) {
    // Malformed JSON or a missing key throws. With code "GC", a price of {"FM": 100} becomes
    // {"GC": 100}. The constructor calls this only for a code other than "FM": with the same code,
    // the erase would drop the price just assigned.
    nlohmann::json title = nlohmann::json::parse(titleJson);
    for (auto& currency : title.at("Currencies")) {
        if (currency.at("Code") == kShippedFreeCurrency) currency["Code"] = code;
    }
    for (auto& catalog : title.at("Catalogs")) {
        for (auto& item : catalog.at("Items")) {
            auto& prices = item.at("VirtualCurrencyPrices");
            if (prices.contains(kShippedFreeCurrency)) {
                prices[code] = prices[kShippedFreeCurrency];
                prices.erase(kShippedFreeCurrency);
            }
        }
    }
    return title.dump(2);
}

std::string EmbeddedBackend::embeddedTitle(const std::string& titleJson, const std::string& code) {
    nlohmann::json title = nlohmann::json::parse(
        code == kShippedFreeCurrency ? titleJson : renameFreeCurrency(titleJson, code));
    title["PasswordHash"] = {{"OpsLimit", kPasswordHashOps}, {"MemLimitKiB", kPasswordHashKiB}};
    return title.dump(2);
}

EmbeddedBackend::EmbeddedBackend(const std::string& dbPath, const std::string& titleConfigPath,
                                 const std::string& freeCurrencyCode,
                                 std::function<std::int64_t()> clock) {
    std::string titlePath = titleConfigPath;
    if (titlePath.empty()) {
        std::string text =
            embeddedTitle(readFile(backend::shippedTitleConfigPath()), freeCurrencyCode);
        titlePath = dbPath + ".title.json";
        std::ofstream out(titlePath, std::ios::trunc);
        if (!(out << text) || !out.flush()) throw std::runtime_error("cannot write " + titlePath);
    }
    backend::BackendServerOptions options;
    options.bind = "127.0.0.1";
    options.port = 0;
    options.dbPath = dbPath;
    options.titlePath = titlePath;
    // One player on one machine: one event loop and a handful of workers are plenty.
    options.ioThreads = 1;
    options.workerThreads = 8;
    options.hashThreads = 1;
    // The game's own connection may still be open when it quits; do not hold the exit long.
    options.keepAliveSeconds = 1;
    options.clock = std::move(clock);
    server_ = std::make_unique<backend::BackendServer>(options);
    server_->start();
    baseUrl_ = server_->baseUrl();
}

EmbeddedBackend::~EmbeddedBackend() {
    server_->stop();
}

}  // namespace vantor
