#include "tests/layers/LayerRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace vantor::layers {
namespace {

// The OS libraries and the folders that may include them. The benchmarks measure the game against
// bare SDL programs, so they use SDL as the platform does.
struct LibraryRule {
    const char* library;
    // Searched in the name between the quotes or angle brackets, not in the whole line. The
    // patterns are anchored at the start, so SDL.h, SDL_ttf.h and SDL2/SDL_audio.h match the SDL
    // rule while a header in some folder that merely contains SDL does not.
    std::regex header;
    std::set<std::string> allowedIn;
};

const std::vector<LibraryRule>& libraryRules() {
    // Static, so the regular expressions are compiled once and not for each include line.
    static const std::vector<LibraryRule> rules = {
        {"SDL", std::regex(R"(^(SDL|SDL2/))"), {"platform", "bench"}},
        {"cairo", std::regex(R"(^cairo)"), {"platform", "art"}},
        {"curl", std::regex(R"(^curl/)"), {"platform"}},
        {"OpenSSL", std::regex(R"(^openssl/)"), {"platform"}},
    };
    return rules;
}

// Folders that are not the game's: what each may include, as folders or single headers. The
// game's own folders may include the engine, the rules and each other (without a circle). The
// rules are plain values that the server links too: nothing of the scene or the platform, only
// the random generator's header. The encodings are shared by the game and the server and
// include nothing of either.
const std::map<std::string, std::set<std::string>>& layerIncludes() {
    static const std::map<std::string, std::set<std::string>> layers = {
        {"engine", {"engine"}},
        {"art", {"art", "engine"}},
        {"sound", {"sound", "engine"}},
        {"rules", {"rules", "engine/Random.h"}},
        {"encoding", {"encoding"}},
    };
    return layers;
}

// Folders that stand above everything and may include any of it.
bool isTopLayer(const std::string& folder) {
    return folder == "platform" || folder == "bench" || folder == "fuzz" || folder == "tests";
}
bool isGameFolder(const std::string& folder) {
    return !isTopLayer(folder) && !layerIncludes().contains(folder) && folder != "server";
}

// board/, obstacles/ and magic/ define one controller's members and build as one library.
std::string libraryOf(const std::string& folder) {
    // Folding the three into one name means includes among them make no edge, while an include
    // from obstacles/ counts as one from board/ when circles are sought.
    return folder == "obstacles" || folder == "magic" ? "board" : folder;
}

std::string firstComponent(const std::string& path) {
    // Without a slash, find returns npos and the whole path comes back, so a file in the root is
    // its own folder name.
    return path.substr(0, path.find('/'));
}

// The folder whose rules a file follows: tests/X/... is tested alongside X.
std::string ruleFolder(const std::string& path) {
    std::string folder = firstComponent(path);
    if (folder == "tests") {
        std::string rest = path.substr(path.find('/') + 1);
        // tests/board/Probe.cpp follows the rules of board, but a file directly in tests/ stays
        // with tests, which no library rule allows.
        if (rest.find('/') != std::string::npos) return firstComponent(rest);
    }
    return folder;
}

std::string allowedList(const std::set<std::string>& folders) {
    std::string text;
    for (const auto& folder : folders) {
        // A folder ends in '/', a single header is named as it is.
        text += (text.empty() ? "" : ", ") + folder +
                (folder.find('/') == std::string::npos ? "/" : "");
    }
    return text;
}

// A depth-first walk that keeps the chain of folders from the start to the current one in `path`.
// An edge back into that chain closes a circle. Folders in `done` have been fully explored and are
// not entered again, which keeps the walk finite and still finds at least one circle wherever
// there is any.
void findCircles(const std::map<std::string, std::set<std::string>>& edges,
                 std::vector<std::string>& out) {
    std::set<std::string> done;
    std::vector<std::string> path;
    std::set<std::string> seenCircles;
    // A std::function, because a lambda held in an auto variable could not call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        path.push_back(node);
        auto it = edges.find(node);
        if (it != edges.end()) {
            for (const auto& next : it->second) {
                auto onPath = std::find(path.begin(), path.end(), next);
                if (onPath != path.end()) {
                    std::string circle;
                    // Starts at the repeated folder, leaving out the chain that led to it. With
                    // path app, board and next app this gives app -> board -> app.
                    for (auto p = onPath; p != path.end(); ++p)
                        circle += *p + " -> ";
                    circle += next;
                    if (seenCircles.insert(circle).second)
                        out.push_back("circle between folders: " + circle);
                } else if (!done.contains(next)) {
                    visit(next);
                }
            }
        }
        // Undone only after all targets are visited; popping earlier would hide circles that run
        // through this folder.
        path.pop_back();
        done.insert(node);
    };
    for (const auto& [node, targets] : edges)
        if (!done.contains(node)) visit(node);
}

// The folder of every component class, from the header that declares it.
std::map<std::string, std::string> componentFolders(const std::vector<SourceFile>& files) {
    static const std::regex declaration(
        R"(^\s*class\s+([A-Z][A-Za-z0-9]*)\s*(?:final\s*)?:[^{;]*\bpublic\s+Component\b)");
    std::map<std::string, std::string> folders;
    for (const auto& file : files) {
        if (!file.path.ends_with(".h") || isTopLayer(firstComponent(file.path))) continue;
        std::istringstream lines(file.text);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch match;
            if (std::regex_search(line, match, declaration))
                folders[match[1]] = firstComponent(file.path);
        }
    }
    return folders;
}

}  // namespace

std::vector<std::string> findViolations(const std::vector<SourceFile>& files) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    // A call of a component by its class's name ("ScoreManager.ScoreSave", a manager's field
    // by name): it ties two folders together as an include does, where no include shows it.
    static const std::regex nameCall(
        R"re(\b(?:manager|callHandler|handOff|handBack|getField|setField|managerInt|boolField)\()re"
        R"re((?:[A-Za-z_][A-Za-z0-9_]*(?:\(\))?\s*,\s*)?"([A-Z][A-Za-z0-9]*)[."])re");
    const std::map<std::string, std::string> components = componentFolders(files);
    std::vector<std::string> out;
    std::map<std::string, std::set<std::string>> gameEdges;
    for (const auto& file : files) {
        const std::string folder = firstComponent(file.path);
        const std::string rules = ruleFolder(file.path);
        std::istringstream lines(file.text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch match;
            if (isGameFolder(folder) && std::regex_search(line, match, nameCall)) {
                auto called = components.find(match[1]);
                if (called != components.end() && isGameFolder(called->second) &&
                    libraryOf(called->second) != libraryOf(folder))
                    gameEdges[libraryOf(folder)].insert(libraryOf(called->second));
            }
            if (!std::regex_search(line, match, includeLine)) continue;
            const std::string header = match[1];
            const std::string where = file.path + ":" + std::to_string(number) + ": ";
            for (const auto& rule : libraryRules()) {
                if (std::regex_search(header, rule.header) && !rule.allowedIn.contains(rules))
                    out.push_back(where + "includes " + rule.library + " (only " +
                                  allowedList(rule.allowedIn) + ")");
            }
            // Project headers are quoted and named from the source root.
            const bool quoted = match[0].str().find('"') != std::string::npos;
            if (!quoted || header.find('/') == std::string::npos || isTopLayer(folder)) continue;
            const std::string target = firstComponent(header);
            if (auto layer = layerIncludes().find(folder); layer != layerIncludes().end()) {
                if (!layer->second.contains(target) && !layer->second.contains(header))
                    out.push_back(where + "includes " + target + "/ (" + folder + "/ may include " +
                                  allowedList(layer->second) + ")");
            } else if (isGameFolder(folder)) {
                if (!isGameFolder(target) && target != "engine" && target != "rules")
                    out.push_back(where + "includes " + target +
                                  "/ (the game may include engine/, rules/ and its own folders)");
                else if (isGameFolder(target) && libraryOf(target) != libraryOf(folder))
                    gameEdges[libraryOf(folder)].insert(libraryOf(target));
            }
        }
    }
    findCircles(gameEdges, out);
    return out;
}

std::vector<SourceFile> readSourceTree(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<SourceFile> files;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        // Applies to the top level only. Files lying directly in the root are skipped too, as they
        // belong to no folder.
        if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") ||
            name == "server")
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            // The generic form has forward slashes on every platform, which the folder functions
            // split on.
            std::string path = fs::relative(entry.path(), root).generic_string();
            if (path.starts_with("tests/server/")) continue;
            std::ifstream in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            files.push_back({path, text.str()});
        }
    }
    // Directory iteration has no defined order; sorting makes the report the same on every run.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

}  // namespace vantor::layers
