/*
 * Answers the requests through which the IDE inspects its single thread, single frame and two
 * register scopes, using the fixed identifiers in Adapter. Reads and writes of the model take
 * simMutex. Identifier checks, name lookups and value parsing happen before the mutex is taken, so
 * a rejected request never waits for the model. Registers are read and written through the CPU
 * accessors of sim_t: the general registers by index and the system registers by the CSR numbers
 * in sysRegNo.
 */
#include "inspectionRequests.h"

#include "numberText.h"

#include <cstdio>
#include <functional>
#include <mutex>

namespace requests {
namespace {

dap::Variable registerVariable(const char* name, uint32_t value) {
    char text[16];
    // Sixteen bytes hold "0x", up to eight hex digits and the terminator; for example, 255 becomes
    // "0xff".
    std::snprintf(text, sizeof text, "0x%x", value);
    dap::Variable variable;
    variable.name = name;
    variable.value = text;
    variable.type = "int";
    return variable;
}

dap::Scope scope(const char* name, const char* hint, dap::integer reference) {
    dap::Scope scope;
    scope.name = name;
    scope.presentationHint = hint;
    scope.variablesReference = reference;
    return scope;
}

// The write that setVariable's name selects in its scope, or an error response.
using RegisterWrite = std::function<void(uint32_t)>;
// Returning a write instead of performing it lets setVariable check the value before it takes the
// lock.
dap::ResponseOrError<RegisterWrite> registerWrite(dap::integer reference, const std::string& name) {
    if (reference == Adapter::localsReference) {
        // "PC" is matched before the 32 general register names.
        if (name == "PC") return RegisterWrite([](uint32_t value) { sim_t::get_cpu_set_pc()(value); });
        for (uint32_t n = 0; n < 32; ++n)
            if (name == sim_t::regNames[n])
                return RegisterWrite([n](uint32_t value) { sim_t::get_cpu_set_gpr()(n, value); });
    } else if (reference == Adapter::systemReference) {
        // Index i pairs each system register name with its CSR number.
        for (uint32_t i = 0; i < 6; ++i)
            if (name == sim_t::sysRegNames[i])
                return RegisterWrite([i](uint32_t value) { sim_t::get_cpu_set_csr()(sim_t::sysRegNo[i], value); });
    } else {
        return dap::Error("Unknown variablesReference '%d'", int32_t(reference));
    }
    // This is reached when the scope is known but no register in it has that name.
    return dap::Error("Unknown variable '%s'", name.c_str());
}

}  // namespace

dap::ThreadsResponse threads(const dap::ThreadsRequest&) {
    dap::ThreadsResponse response;
    response.threads.push_back({Adapter::threadId, "TheThread"});
    return response;
}

dap::ResponseOrError<dap::StackTraceResponse> stackTrace(Adapter& adapter, const dap::StackTraceRequest& request) {
    // Only Adapter::threadId is known, and it is checked before the lock is taken.
    if (request.threadId != Adapter::threadId)
        return dap::Error("Unknown threadId '%d'", int32_t(request.threadId));
    sim_t& sim = adapter.sim;
    std::lock_guard lock(sim.simMutex);
    dap::StackFrame frame;
    frame.id = Adapter::frameId;
    frame.name = "HelloDebugger";
    // The line and the file both come from the model's current program position.
    frame.line = sim.getLine();
    frame.column = 1;
    dap::Source source;
    source.name = source.path = sim.getFile();
    // A sourceReference of 0 tells the client to load the source by its path.
    source.sourceReference = 0;
    frame.source = source;
    dap::StackTraceResponse response;
    response.stackFrames.push_back(frame);
    return response;
}

dap::ResponseOrError<dap::ScopesResponse> scopes(const dap::ScopesRequest& request) {
    // Scopes come from constants alone, so no lock is taken.
    if (request.frameId != Adapter::frameId) return dap::Error("Unknown frameId '%d'", int32_t(request.frameId));
    dap::ScopesResponse response;
    response.scopes.push_back(scope("Locals", "locals", Adapter::localsReference));
    response.scopes.push_back(scope("System", "system", Adapter::systemReference));
    return response;
}

dap::ResponseOrError<dap::VariablesResponse> variables(Adapter& adapter, const dap::VariablesRequest& request) {
    const dap::integer reference = request.variablesReference;
    // An unknown reference is rejected before the model is locked.
    if (reference != Adapter::localsReference && reference != Adapter::systemReference)
        return dap::Error("Unknown variablesReference '%d'", int32_t(reference));
    std::lock_guard lock(adapter.sim.simMutex);
    dap::VariablesResponse response;
    // When isValid_cpu_get_pc reports false, the answer is an empty list rather than an error.
    if (!sim_t::isValid_cpu_get_pc()) return response;
    auto& list = response.variables;
    if (reference == Adapter::localsReference) {
        // The order is PC first, then the 32 general registers by index, 33 entries in all.
        list.push_back(registerVariable("PC", adapter.sim.pc()));
        for (uint32_t n = 0; n < 32; ++n) list.push_back(registerVariable(sim_t::regNames[n], sim_t::get_cpu_get_gpr()(n)));
    } else {
        for (uint32_t i = 0; i < 6; ++i)
            list.push_back(registerVariable(sim_t::sysRegNames[i], sim_t::get_cpu_get_csr()(sim_t::sysRegNo[i])));
    }
    return response;
}

dap::ResponseOrError<dap::SetVariableResponse> setVariable(Adapter& adapter, const dap::SetVariableRequest& request) {
    const auto write = registerWrite(request.variablesReference, request.name);
    if (write.isError()) return write.error;
    const std::optional<uint64_t> value = readUnsigned(request.value, 0);
    // A value that readUnsigned cannot read is rejected before any lock is taken.
    if (!value) return dap::Error("Cannot read '%s' as a number", request.value.c_str());
    {
        std::lock_guard lock(adapter.sim.simMutex);
        // The value is cut to 32 bits; for example, 0x100000001 writes 1.
        write.response(uint32_t(*value));
    }
    dap::SetVariableResponse response;
    // The answer echoes the client's own text, not the register as it is formatted in variables.
    response.value = request.value;
    response.type = "int";
    response.variablesReference = 0;  // a register has no children
    return response;
}

}  // namespace requests
