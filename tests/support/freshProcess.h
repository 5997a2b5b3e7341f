// Runs checks in a forked child: the memory store takes one image per process, so every test
// that launches a program gets a process of its own. The child's failures print into its
// output, which the parent shows when the child did not end cleanly.
#pragma once

#include "childProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

template <class Checks>
void inFreshProcess(Checks checks) {
    const ChildResult child = runInChild([&] {
        checks();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 2 : 0);
    });
    EXPECT_TRUE(child.exited && child.status == 0) << child.out << child.err;
}
