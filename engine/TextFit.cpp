#include "engine/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"

namespace vantor::textfit {
namespace {

constexpr const char* kEllipsis = "\u2026";

std::string cutLine(const std::string& line, float maxWidth,
                    const std::function<float(const std::string&)>& width) {
    if (width(line) <= maxWidth) return line;
    // The longest prefix that fits with the ellipsis: a binary search over characters.
    std::size_t low = 0, high = utf8::length(line);
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (width(std::string(utf8::prefix(line, mid)) + kEllipsis) <= maxWidth) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    std::string kept(utf8::prefix(line, low));
    // No space before the ellipsis: "Evening …" reads as a cut word, "Evening…" as a cut name.
    while (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    return kept + kEllipsis;
}

}  // namespace

int fittedSize(int size, float fit, int readable) {
    const int shrunk = static_cast<int>(std::floor(static_cast<float>(size) * fit));
    return std::max({shrunk, std::min(size, readable), 1});
}

std::string ellipsized(const std::string& text, float maxWidth,
                       const std::function<float(const std::string&)>& width) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        out += cutLine(text.substr(start, end == std::string::npos ? end : end - start), maxWidth,
                       width);
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace vantor::textfit
