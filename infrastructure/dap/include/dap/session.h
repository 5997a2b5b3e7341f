#pragma once

// A DAP session: reads requests from a stream, runs their handlers and writes the responses;
// sends events. Once bound it runs two threads: the receive thread reads and decodes messages
// and reports the errors it finds; the dispatch thread runs the request handlers one at a time in
// order of arrival, writes each response, then runs the sent-handler of that response type.
// Every message is written whole, whichever thread writes it.
//
// Errors are reported to the onError handler as text, and the request concerned gets no
// response: a message that cannot be decoded, a message without a string "type", any event or
// response from the client, "No request handler registered for command '<command>'" and
// "Failed to deserialize request".

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "dap/streams.h"
#include "dap/typeInfo.h"
#include "dap/types.h"

namespace dap {

namespace detail {

// The decayed parameter type of a one-argument callable.
template <typename F>
struct ArgumentOf : ArgumentOf<decltype(&F::operator())> {};
template <typename C, typename R, typename A>
struct ArgumentOf<R (C::*)(A) const> {
  using type = std::remove_cvref_t<A>;
};
template <typename C, typename R, typename A>
struct ArgumentOf<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <typename R, typename A>
struct ArgumentOf<R (*)(A)> {
  using type = std::remove_cvref_t<A>;
};

template <typename F>
using ArgumentType = typename ArgumentOf<std::remove_cvref_t<F>>::type;

}  // namespace detail

class Session {
 public:
  using ErrorHandler = std::function<void(const char* message)>;
  using ClosedHandler = std::function<void()>;

  static std::unique_ptr<Session> create();
  // Stops both threads from doing anything more: no handler, error handler or close handler runs
  // after this returns. A receive thread blocked in a read that closing the reader cannot wake
  // is left to end by itself.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void onError(ErrorHandler handler);

  // handler: (const SomeRequest&) -> SomeRequest::Response or ResponseOrError of it. It serves the
  // requests whose command is the request type's name; registering again replaces it.
  template <typename F>
  void registerHandler(F&& handler);

  // handler: (const ResponseOrError<SomeResponse>&); runs after each response of that type has
  // been written, success or error.
  template <typename F>
  void registerSentHandler(F&& handler);

  // Starts the threads; onClose runs on the dispatch thread once the reader's input has ended and
  // every request received before has been answered. Only the first call binds.
  void bind(const std::shared_ptr<Reader>& reader, const std::shared_ptr<Writer>& writer,
            const ClosedHandler& onClose = {});

  // Writes the event as one message; callable from any thread. False when it could not be
  // written (not bound yet, or the writer failed).
  template <typename T>
  bool send(const T& event);

 private:
  // A handler's answer, ready to be written, with the typed result for the sent-handler.
  struct Reply {
    bool success = true;
    std::string message;
    json body = json::object();
    const TypeInfo* responseType = nullptr;
    std::shared_ptr<const void> result;
  };
  using Work = std::function<Reply()>;
  // Decodes a request's arguments on the receive thread; empty Work when they do not decode.
  using Decoder = std::function<Work(const json& arguments)>;
  using SentHandler = std::function<void(const void* result)>;

  Session();
  void addHandler(const std::string& command, Decoder decoder);
  void addSentHandler(const TypeInfo* responseType, SentHandler handler);
  bool sendEvent(const std::string& event, json body);

  class Core;
  std::shared_ptr<Core> core_;
};

template <typename F>
void Session::registerHandler(F&& handler) {
  using RequestType = detail::ArgumentType<F>;
  using ResponseType = typename RequestType::Response;
  static_assert(std::is_base_of_v<Request, RequestType>, "a request handler takes a request");
  static_assert(std::is_base_of_v<Response, ResponseType>, "a request names its response");

  auto shared = std::make_shared<std::remove_cvref_t<F>>(std::forward<F>(handler));
  addHandler(TypeOf<RequestType>::type()->name(), [shared](const json& arguments) -> Work {
    auto request = std::make_shared<RequestType>();
    if (!TypeOf<RequestType>::type()->decode(arguments, request.get())) return {};
    return [shared, request] {
      auto result = std::make_shared<ResponseOrError<ResponseType>>((*shared)(*request));
      Reply reply;
      reply.responseType = TypeOf<ResponseType>::type();
      if (result->isError()) {
        reply.success = false;
        reply.message = result->error.message;
      } else {
        reply.responseType->encode(&result->response, reply.body);
      }
      reply.result = result;
      return reply;
    };
  });
}

template <typename F>
void Session::registerSentHandler(F&& handler) {
  using Result = detail::ArgumentType<F>;
  using ResponseType = decltype(std::declval<Result&>().response);
  static_assert(std::is_same_v<Result, ResponseOrError<ResponseType>>,
                "a sent-handler takes a ResponseOrError");

  addSentHandler(TypeOf<ResponseType>::type(),
                 [handler = std::forward<F>(handler)](const void* result) mutable {
                   handler(*static_cast<const Result*>(result));
                 });
}

template <typename T>
bool Session::send(const T& event) {
  static_assert(std::is_base_of_v<Event, T>, "only events can be sent");
  json body;
  TypeOf<T>::type()->encode(&event, body);
  return sendEvent(TypeOf<T>::type()->name(), std::move(body));
}

}  // namespace dap
