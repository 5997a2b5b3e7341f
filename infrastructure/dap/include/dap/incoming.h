#pragma once

// Reads the envelope of a message body that the client sent. The client may only send requests:
// anything else is an error for the session to report.

#include <string>
#include <variant>

#include "dap/typeInfo.h"
#include "dap/types.h"

namespace dap {

struct IncomingRequest {
  integer seq = 0;
  std::string command;
  json arguments;  // an empty object when the request has none
};

// The request carried by body, or the text of the error that stops it.
std::variant<IncomingRequest, std::string> parseIncoming(const std::string& body);

}  // namespace dap
