// The file names the adapter derives from the paths it is given: the log files beside the
// command-line argument, the waveform beside the program, the program's image and ELF file.
#pragma once

#include <string>

// path with its last component (the part after the last "/") replaced by name: a path ending in
// "/" gets name appended, a path without "/" gives name alone (in the working directory).
std::string besideLastComponent(const std::string& path, const std::string& name);

// What a launch loads: in the directory "out" beside the program, its raw memory image (the
// program's file name with its extension replaced by ".bin") and its ELF file (the file name
// without its extension).
struct ProgramFiles {
    std::string image;
    std::string elf;
};
ProgramFiles programFiles(const std::string& program);
