// libFuzzer target for everything the adapter does with the bytes a client sends before a handler
// runs: framing, the message envelope, and decoding the arguments into each request record. Every
// record that decodes must encode, and its encoding must decode back to the same record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "dap/frameParser.h"
#include "dap/incoming.h"
#include "dapDefines.h"

namespace {

template <typename T>
void checkRoundTrip(const dap::json& arguments) {
  const dap::TypeInfo* type = dap::TypeOf<T>::type();
  T record;
  if (!type->decode(arguments, &record)) return;
  dap::json encoded;
  type->encode(&record, encoded);
  T again;
  if (!type->decode(encoded, &again)) __builtin_trap();
  dap::json reencoded;
  type->encode(&again, reencoded);
  if (reencoded != encoded) __builtin_trap();
  (void)encoded.dump(-1, ' ', false, dap::json::error_handler_t::replace);
}

// Every record the adapter decodes, whatever the command: more records per input.
void decodeAll(const dap::json& arguments) {
  using namespace dap;
  checkRoundTrip<UpdateInputRequest>(arguments);
  checkRoundTrip<GetStateRequest>(arguments);
  checkRoundTrip<SetStateRequest>(arguments);
  checkRoundTrip<LaunchRequestWithArgs>(arguments);
  checkRoundTrip<InitializeRequest>(arguments);
  checkRoundTrip<SetBreakpointsRequest>(arguments);
  checkRoundTrip<SetExceptionBreakpointsRequest>(arguments);
  checkRoundTrip<ConfigurationDoneRequest>(arguments);
  checkRoundTrip<ThreadsRequest>(arguments);
  checkRoundTrip<StackTraceRequest>(arguments);
  checkRoundTrip<ScopesRequest>(arguments);
  checkRoundTrip<VariablesRequest>(arguments);
  checkRoundTrip<SetVariableRequest>(arguments);
  checkRoundTrip<ContinueRequest>(arguments);
  checkRoundTrip<PauseRequest>(arguments);
  checkRoundTrip<NextRequest>(arguments);
  checkRoundTrip<StepInRequest>(arguments);
  checkRoundTrip<StepOutRequest>(arguments);
  checkRoundTrip<SourceRequest>(arguments);
  checkRoundTrip<DisconnectRequest>(arguments);
  checkRoundTrip<ReadMemoryRequest>(arguments);
  checkRoundTrip<WriteMemoryRequest>(arguments);
}

}  // namespace

// The first byte picks the chunk size the stream arrives in; the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 64;
  dap::FrameParser parser(
      [](std::string body) {
        auto parsed = dap::parseIncoming(body);
        if (auto* request = std::get_if<dap::IncomingRequest>(&parsed)) {
          decodeAll(request->arguments);
        }
      },
      [](const std::string&) {});
  for (std::size_t at = 1; at < size; at += chunk) {
    parser.feed(reinterpret_cast<const char*>(data) + at, std::min(chunk, size - at));
  }
  return 0;
}
