/*
 * Turns one message body into either a request (command, seq, arguments) or the text of the error
 * to report. It checks, in order, that the body parses as JSON, has a string type equal to
 * request, a string command, and a seq that passes the integer field rules.
 */
#include "dap/incoming.h"

namespace dap {

std::variant<IncomingRequest, std::string> parseIncoming(const std::string& body) {
  json message;
  try {
    message = json::parse(body);
  } catch (const json::exception& error) {
    return std::string("Failed to decode message: ") + error.what();
  }
  const auto type = message.is_object() ? message.find("type") : message.end();
  if (type == message.end() || !type->is_string()) {
    return std::string("Message does not have a string 'type' field");
  }
  if (*type != "request") {
    return "Unexpected '" + type->get<std::string>() + "' message from the client";
  }

  IncomingRequest request;
  const auto command = message.find("command");
  if (command == message.end() || !command->is_string()) {
    return std::string("Request does not have a string 'command' field");
  }
  request.command = command->get<std::string>();
  const auto seq = message.find("seq");
  if (seq == message.end() || !TypeOf<integer>::type()->decode(*seq, &request.seq)) {
    return std::string("Request does not have an integer 'seq' field");
  }
  const auto arguments = message.find("arguments");
  // Missing or null arguments become an empty object; any other value is passed on unchanged for
  // the request's decoder to accept or reject.
  request.arguments = arguments == message.end() || arguments->is_null() ? json::object()
                                                                          : std::move(*arguments);
  return request;
}

}  // namespace dap
