// Preparing a simulation context for the board model.
#pragma once

class VerilatedContext;

// The model evaluates on 4 threads and a context with fewer refuses it, yet a context counts only
// the processors this process may use. Raises the context's thread count to the model's before
// the model is built, keeping the runtime's resulting warning off standard output (which carries
// the debug protocol) by sending it to the error stream.
void ensureModelThreads(VerilatedContext& context);
