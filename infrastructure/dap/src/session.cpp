/*
 * Implements the session on a shared Core. The receive thread feeds bytes to a frame parser, turns
 * each body into a request, runs its decoder and queues the resulting work. The dispatch thread
 * runs queued items one by one, writing each response and then calling its sent-handler. All
 * writes meet under one write mutex that also numbers them, and stop() sets a flag that the queue,
 * the error handler and the receive loop check.
 */
#include "dap/session.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

#include "dap/frameParser.h"
#include "dap/incoming.h"

namespace dap {

// The state the two threads share. Each thread owns a reference to it, so a receive thread still
// blocked in a read after the session is gone (or a handler that destroys the session) touches
// nothing freed.
class Session::Core : public std::enable_shared_from_this<Session::Core> {
 public:
  void setErrorHandler(ErrorHandler handler) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    errorHandler_ = std::move(handler);
  }

  void addHandler(const std::string& command, Decoder decoder) {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    handlers_[command] = std::move(decoder);
  }

  void addSentHandler(const TypeInfo* responseType, SentHandler handler) {
    std::lock_guard<std::mutex> lock(handlersMutex_);
    sentHandlers_[responseType] = std::move(handler);
  }

  void start(const std::shared_ptr<Reader>& reader, const std::shared_ptr<Writer>& writer,
             const ClosedHandler& onClose) {
    // Missing streams start nothing and leave started_ unset, so a later bind with both streams
    // can still succeed.
    if (!reader || !writer) {
      reportError("Cannot bind the session to a missing reader or writer");
      return;
    }
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Checked under the queue lock, so racing binds, or a bind racing stop(), start the threads at
    // most once.
    if (started_ || stopped_) return;
    started_ = true;
    reader_ = reader;
    onClose_ = onClose;
    {
      std::lock_guard<std::mutex> writeLock(writeMutex_);
      writer_ = writer;
    }
    dispatchThread_ = std::thread([core = shared_from_this()] { core->dispatchLoop(); });
    receiveThread_ = std::thread([core = shared_from_this()] { core->receiveLoop(); });
  }

  void stop() {
    {
      // Taking the callback lock waits for any error handler running now, so none runs after stop
      // returns; the queue lock orders the flag with the dispatch thread's wait.
      std::lock_guard<std::mutex> callbackLock(callbackMutex_);
      std::lock_guard<std::mutex> queueLock(queueMutex_);
      stopped_ = true;
    }
    queueChanged_.notify_all();
    // Closing the reader is what wakes a receive thread blocked in a read, when the stream
    // supports it.
    if (reader_) reader_->close();
    if (dispatchThread_.joinable()) {
      // A handler that destroys the session runs on the dispatch thread, and joining that thread
      // from itself would deadlock, so it is detached and exits when it next sees stopped_.
      if (dispatchThread_.get_id() == std::this_thread::get_id()) {
        dispatchThread_.detach();
      } else {
        dispatchThread_.join();
      }
    }
    // The receive thread may still be blocked in a read, so it is detached rather than joined.
    if (receiveThread_.joinable()) receiveThread_.detach();
  }

  bool writeMessage(json message) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (!writer_) return false;
    message["seq"] = nextSeq_++;
    // Replacing invalid UTF-8 keeps a stray byte in some text from making the message unwritable.
    const std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
    const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    return writer_->write(header.data(), header.size()) && writer_->write(body.data(), body.size());
  }

 private:
  void receiveLoop() {
    FrameParser parser([this](std::string body) { receive(body); },
                       [this](const std::string& error) { reportError(error); });
    char buffer[64 * 1024];
    // stopped_ is atomic because this loop reads it without a lock.
    while (!stopped_) {
      const std::size_t count = reader_->read(buffer, sizeof buffer);
      if (count == 0) break;
      parser.feed(buffer, count);
    }
    // Queued behind every request already received, so onClose runs after they are answered; once
    // stopped, enqueue drops it and onClose never runs.
    enqueue([this] {
      if (onClose_) onClose_();
    });
  }

  void receive(const std::string& body) {
    auto parsed = parseIncoming(body);
    if (auto* error = std::get_if<std::string>(&parsed)) {
      reportError(*error);
      return;
    }
    auto& request = std::get<IncomingRequest>(parsed);
    Decoder decoder;
    {
      std::lock_guard<std::mutex> lock(handlersMutex_);
      const auto found = handlers_.find(request.command);
      if (found != handlers_.end()) decoder = found->second;
    }
    if (!decoder) {
      reportError("No request handler registered for command '" + request.command + "'");
      return;
    }
    // Arguments are decoded here, on the receive thread, so a request that fails to decode is
    // reported without reaching the queue.
    Work work = decoder(request.arguments);
    if (!work) {
      reportError("Failed to deserialize request");
      return;
    }
    enqueue([this, seq = request.seq, command = std::move(request.command),
             work = std::move(work)] { answer(seq, command, work); });
  }

  // Runs on the dispatch thread.
  void answer(integer seq, const std::string& command, const Work& work) {
    Reply reply;
    try {
      // A std::exception from a handler becomes an error response, e.g. "Request handler failed: "
      // followed by its text, instead of ending the dispatch thread; result stays null, so no
      // sent-handler runs.
      reply = work();
    } catch (const std::exception& error) {
      reply = Reply{};
      reply.success = false;
      reply.message = std::string("Request handler failed: ") + error.what();
    }
    // body is always present and is an empty object on error; message is added only when success
    // is false.
    json message = {{"type", "response"},    {"request_seq", seq}, {"success", reply.success},
                    {"command", command},    {"body", std::move(reply.body)}};
    if (!reply.success) message["message"] = reply.message;
    writeMessage(std::move(message));

    // The sent-handler runs whether or not the write succeeded.
    if (!reply.result) return;
    SentHandler sent;
    {
      std::lock_guard<std::mutex> lock(handlersMutex_);
      // Sent-handlers are keyed by the address of the response type's static TypeInfo, which
      // registration and lookup both obtain from TypeOf.
      const auto found = sentHandlers_.find(reply.responseType);
      if (found != sentHandlers_.end()) sent = found->second;
    }
    if (sent) sent(reply.result.get());
  }

  void reportError(const std::string& text) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    // Uses the same lock stop() takes, so an error found while stopping is dropped rather than
    // reported.
    if (stopped_ || !errorHandler_) return;
    errorHandler_(text.c_str());
  }

  void enqueue(std::function<void()> item) {
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      if (stopped_) return;
      queue_.push_back(std::move(item));
    }
    queueChanged_.notify_one();
  }

  void dispatchLoop() {
    for (;;) {
      std::function<void()> item;
      {
        std::unique_lock<std::mutex> lock(queueMutex_);
        // Stopping takes precedence over pending items: requests still queued when stopped are
        // never answered.
        queueChanged_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
        if (stopped_) return;
        item = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs outside the queue lock so that an item can enqueue, write, or stop the session
      // without deadlocking.
      item();
    }
  }

  std::atomic<bool> stopped_{false};

  // Guards the error handler, so that none runs once the session is stopped.
  std::mutex callbackMutex_;
  ErrorHandler errorHandler_;

  std::mutex handlersMutex_;
  // Decoders are copied out under the lock, so a handler can be replaced while an earlier copy
  // runs.
  std::map<std::string, Decoder> handlers_;
  std::map<const TypeInfo*, SentHandler> sentHandlers_;

  // Keeps each message whole and the "seq" numbers in the order messages reach the stream.
  std::mutex writeMutex_;
  std::shared_ptr<Writer> writer_;
  integer nextSeq_ = 1;

  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<std::function<void()>> queue_;
  bool started_ = false;
  std::shared_ptr<Reader> reader_;
  ClosedHandler onClose_;
  std::thread dispatchThread_;
  std::thread receiveThread_;
};

Session::Session() : core_(std::make_shared<Core>()) {}

// Only stops the Core; the Core itself is freed when the last thread releases its reference.
Session::~Session() { core_->stop(); }

std::unique_ptr<Session> Session::create() { return std::unique_ptr<Session>(new Session()); }

void Session::onError(ErrorHandler handler) { core_->setErrorHandler(std::move(handler)); }

void Session::bind(const std::shared_ptr<Reader>& reader, const std::shared_ptr<Writer>& writer,
                   const ClosedHandler& onClose) {
  core_->start(reader, writer, onClose);
}

void Session::addHandler(const std::string& command, Decoder decoder) {
  core_->addHandler(command, std::move(decoder));
}

void Session::addSentHandler(const TypeInfo* responseType, SentHandler handler) {
  core_->addSentHandler(responseType, std::move(handler));
}

bool Session::sendEvent(const std::string& event, json body) {
  return core_->writeMessage({{"type", "event"}, {"event", event}, {"body", std::move(body)}});
}

}  // namespace dap
