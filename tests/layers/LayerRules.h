#pragma once
// The include rules that keep the layers apart, checked over source texts: the OS libraries'
// headers (SDL, cairo, curl, OpenSSL) only where the platform is, includes between folders only
// downwards, and no circle among the game's folders, counting a call of a component by its
// class's name (engine().manager("X"), handOff, getField ...) as an include of its folder. The
// build gives only platform/ (and art/ for cairo) those include paths, but curl and OpenSSL sit
// on the default path, so this check is what catches them.

#include <string>
#include <vector>

namespace vantor::layers {

struct SourceFile {
    std::string path;  // relative to the source root, e.g. "board/GameManager.cpp"
    std::string text;
};

// One line per broken rule, e.g. "board/Probe.cpp:3: includes SDL (only platform/)".
std::vector<std::string> findViolations(const std::vector<SourceFile>& files);

// Every .cpp and .h of the tree under `root` that the rules cover (the backend server is its
// own program and is left out, as are build folders).
std::vector<SourceFile> readSourceTree(const std::string& root);

}  // namespace vantor::layers
