// Runs a piece of code in a forked child and collects how it ended and what it printed: for
// behaviour that ends the process (fatal errors, exits) and for checking standard output stays clean.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
    bool exited = false;    // ended by exit() (else by a signal)
    int status = 0;         // exit status, or the signal number
    std::string out, err;   // what it wrote to standard output and standard error
};

ChildResult runInChild(const std::function<void()>& body);
