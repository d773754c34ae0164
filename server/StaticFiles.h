#pragma once
// The web game's files (page, script, WebAssembly, data), served by the backend beside its calls
// so the game and the calls share one origin. The folder is read into memory when the server
// starts: a request never touches the disk, and only the files that were there can be asked
// for, whatever the path says. A file's precompressed forms (NAME.br, NAME.gz beside NAME) are
// sent to a client that accepts them.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace vantor::backend {

struct StaticFile {
    std::string contentType;
    std::string identity;  // the file as it is
    std::string gzip;      // empty when there is no NAME.gz
    std::string brotli;    // empty when there is no NAME.br
    std::string etag;      // a quoted hash of the file, the same for all its encodings
};

// The body and Content-Encoding chosen for one request.
struct StaticBody {
    const std::string* bytes = nullptr;
    std::string_view encoding;  // empty for the file as it is
};

class StaticFiles {
public:
    // What a served folder may hold at most: the game's own files, with room to spare.
    static constexpr std::size_t kMaxFiles = 1000;
    static constexpr std::size_t kMaxTotalBytes = std::size_t{256} << 20;

    // Reads every regular file under `root`; throws std::runtime_error when the folder cannot be
    // read or holds more than the limits above.
    explicit StaticFiles(const std::string& root);

    // The file a request target names ("/" and folders ending in "/" mean index.html, a query
    // is ignored), or nullptr.
    const StaticFile* find(std::string_view target) const;
    std::size_t size() const { return files_.size(); }

    // By the file name's extension; application/octet-stream for one not known.
    static std::string_view contentTypeOf(std::string_view path);
    // Brotli, then gzip, when the client's Accept-Encoding takes it (q=0 refuses) and the file
    // has that form; else the file as it is.
    static StaticBody choose(const StaticFile& file, std::string_view acceptEncoding);

private:
    std::map<std::string, StaticFile, std::less<>> files_;  // by path from the root, "/x/y"
};

}  // namespace vantor::backend
