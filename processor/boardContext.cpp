/*
 * Raises a context's thread count, with standard output briefly pointed at the error stream.
 */
#include "boardContext.h"

#include "Vtb.h"

#include <cstdio>
#include <unistd.h>

namespace {
constexpr unsigned MODEL_THREADS = 4;
}

void ensureModelThreads(VerilatedContext& context) {
    if (context.threads() >= MODEL_THREADS) return;
    // Flush first so already buffered output reaches the real standard output.
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    context.threads(MODEL_THREADS);
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
}
