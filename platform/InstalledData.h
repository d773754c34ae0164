#pragma once
// Where the game finds what it ships beside the program: the assets and the backend's title
// file live in "share/vantor/" next to the folder of the program ("<prefix>/bin/vantor" reads
// "<prefix>/share/vantor/assets"). The build tree is laid out the same way, so a program built
// there and one installed anywhere find their data by one rule, with no source path built in.

#include <optional>
#include <string>

namespace vantor {

// The folder of the running program, from the operating system; empty when it cannot tell.
std::string programDirectory();

// "share/vantor/<relative>" beside the program's folder (or one or two folders further up, for
// the build tree's nested test folders), if it exists there.
std::optional<std::string> findInstalledData(const std::string& relative);

}  // namespace vantor
