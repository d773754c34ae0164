/*
 * Finds shipped data relative to the running executable, which it locates through Linux's /proc.
 */
#include "platform/InstalledData.h"

#include <filesystem>
#include <system_error>

namespace vantor {

std::string programDirectory() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return program.parent_path().string();
}

std::optional<std::string> findInstalledData(const std::string& relative) {
    const std::string from = programDirectory();
    if (from.empty()) return std::nullopt;
    // For a program in /opt/x/bin this tries /opt/x/share/vantor, then /opt/x/bin/share/vantor,
    // then /opt/share/vantor; the first that holds `relative` wins.
    for (const char* up : {"/..", "", "/../.."}) {
        const std::filesystem::path candidate = from + up + "/share/vantor/" + relative;
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec))
            return std::filesystem::weakly_canonical(candidate, ec).string();
    }
    return std::nullopt;
}

}  // namespace vantor
