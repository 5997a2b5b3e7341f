#include "pathNames.h"

std::string besideLastComponent(const std::string& path, const std::string& name) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

ProgramFiles programFiles(const std::string& program) {
    const std::string outDir = besideLastComponent(program, "out/");
    const size_t slash = program.rfind('/');
    const std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    // The extension runs from the last "." on, unless that "." starts the name (".init") or the
    // name is "..".
    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0 && name != "..";
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    return {outDir + stem + ".bin", outDir + stem};
}
