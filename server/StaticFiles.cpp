/*
 * Loads a folder into a map from URL path to bytes, then answers lookups from that map alone. The
 * constructor does all the disk work in two passes: plain files first, then the .gz and .br files,
 * each attached to the plain file it belongs to. A request goes through find() to get a file and
 * choose() to pick the body the client accepts. Both hand out pointers into the map, which nothing
 * changes after construction, so they hold as long as the StaticFiles object does.
 */
#include "server/StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace vantor::backend {

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    // Binary mode keeps the bytes exact where the platform would translate line ends in text mode.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "/" and the path from the root: appended, as GCC 12 warns falsely (-Wrestrict) on the
// literal + string form in a Release build.
std::string servedPath(const fs::path& path, const std::string& root) {
    std::string served = "/";
    // generic_string() joins with forward slashes on every platform, as URLs do: root "web" and
    // "web/js/a.js" give "/js/a.js".
    served += fs::relative(path, root).generic_string();
    return served;
}

bool endsWith(std::string_view text, std::string_view end) {
    // The size test comes first: with a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// FNV-1a over the bytes: enough to tell one build's file from the next one's.
std::string etagOf(const std::string& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    // Sixteen hex digits, two quotes and the closing null take 19 of the 24 bytes. The quotes are
    // part of the HTTP ETag syntax.
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

// The q value the Accept-Encoding list gives `coding` ("*" counts for any coding not named),
// or -1 when the list does not name it.
double qualityOf(std::string_view accept, std::string_view coding) {
    // -1 means not seen, which keeps it apart from an explicit q=0. For "br;q=0, *" the result for
    // "br" is 0, not the wildcard's 1.
    double named = -1, wildcard = -1;
    std::size_t start = 0;
    while (start <= accept.size()) {
        std::size_t end = accept.find(',', start);
        if (end == std::string_view::npos) end = accept.size();
        // Only the list is lowercased, so `coding` must be passed in lower case. " GZIP; q=0.5"
        // yields the name "gzip" and q 0.5.
        std::string item = lower(accept.substr(start, end - start));
        start = end + 1;
        std::string name = item.substr(0, item.find(';'));
        name.erase(std::remove_if(name.begin(), name.end(),
                                  [](unsigned char c) { return std::isspace(c); }),
                   name.end());
        double q = 1;
        if (auto at = item.find("q="); at != std::string::npos)
            q = std::atof(item.c_str() + at + 2);
        if (name == coding) named = q;
        if (name == "*") wildcard = q;
    }
    return named >= 0 ? named : wildcard;
}

}  // namespace

StaticFiles::StaticFiles(const std::string& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw std::runtime_error("no folder " + root + " to serve");
    std::size_t total = 0;
    // Directory order is unspecified, so NAME.gz may turn up before NAME. Encoded files wait here
    // until every plain file is in the map.
    std::vector<fs::path> encoded;
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec) throw std::runtime_error("cannot read " + root + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw std::runtime_error("cannot read " + root + ": " + ec.message());
        if (!it->is_regular_file()) continue;
        const fs::path& path = it->path();
        // Waiting encoded files count towards the limit too; file number 1001 throws.
        if (files_.size() + encoded.size() >= kMaxFiles)
            throw std::runtime_error(root + " holds more than " + std::to_string(kMaxFiles) +
                                     " files");
        // The size is added and checked before the file is read, so a folder over the limit is
        // refused without loading the file that crosses it.
        total += it->file_size();
        if (total > kMaxTotalBytes)
            throw std::runtime_error(root + " holds more than " +
                                     std::to_string(kMaxTotalBytes >> 20) + " MiB");
        const std::string name = path.string();
        if (endsWith(name, ".gz") || endsWith(name, ".br")) {
            encoded.push_back(path);
            continue;
        }
        StaticFile file;
        file.identity = readAll(path);
        file.contentType = std::string(contentTypeOf(name));
        file.etag = etagOf(file.identity);
        files_[servedPath(path, root)] = std::move(file);
    }
    // NAME.gz and NAME.br join NAME; without a NAME they are files of their own.
    for (const fs::path& path : encoded) {
        const std::string relative = servedPath(path, root);
        // Both suffixes are three characters long: "/game.wasm.br" becomes "/game.wasm". A suffix
        // of another length would need its own cut.
        const std::string original = relative.substr(0, relative.size() - 3);
        auto found = files_.find(original);
        std::string bytes = readAll(path);
        if (found == files_.end()) {
            StaticFile file;
            file.contentType = std::string(contentTypeOf(relative));
            file.etag = etagOf(bytes);
            file.identity = std::move(bytes);
            files_[relative] = std::move(file);
        } else if (endsWith(relative, ".gz")) {
            // The etag stays the one computed from the plain file.
            found->second.gzip = std::move(bytes);
        } else {
            found->second.brotli = std::move(bytes);
        }
    }
}

const StaticFile* StaticFiles::find(std::string_view target) const {
    std::string path(target.substr(0, target.find_first_of("?#")));
    if (path.empty() || path[0] != '/') return nullptr;
    // "/play/?x=1" has lost its query by now, so "/play/" becomes "/play/index.html". "/play"
    // without the slash is looked up as a file of that name.
    if (path.back() == '/') path += "index.html";
    auto found = files_.find(path);
    return found == files_.end() ? nullptr : &found->second;
}

std::string_view StaticFiles::contentTypeOf(std::string_view path) {
    struct Type {
        std::string_view extension, type;
    };
    static constexpr Type kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=utf-8"},
        {".webmanifest", "application/manifest+json"},
    };
    // Lowercasing lets "LOGO.PNG" match. The returned views point at string literals, so they
    // outlive this local copy.
    const std::string name = lower(path);
    for (const Type& t : kTypes)
        if (endsWith(name, t.extension)) return t.type;
    return "application/octet-stream";
}

StaticBody StaticFiles::choose(const StaticFile& file, std::string_view acceptEncoding) {
    // Above 0 rules out both an explicit refusal (0) and a coding not listed (-1). Quality values
    // are not ranked against each other: "gzip, br;q=0.1" still gets Brotli when the file has it.
    if (!file.brotli.empty() && qualityOf(acceptEncoding, "br") > 0) return {&file.brotli, "br"};
    if (!file.gzip.empty() && qualityOf(acceptEncoding, "gzip") > 0) return {&file.gzip, "gzip"};
    return {&file.identity, {}};
}

}  // namespace vantor::backend
