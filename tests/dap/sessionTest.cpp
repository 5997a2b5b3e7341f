// The session end to end over in-memory pipes: responses, errors, ordering, events, end of input.

#include <gtest/gtest.h>

#include "caseName.h"

#include <atomic>
#include <future>
#include <thread>

#include "dap/session.h"
#include "dapDefines.h"
#include "testStreams.h"

namespace dap {
namespace {

using test::frame;

// When arguments are null the "arguments" key is left out, which is how "board request without
// arguments" sends a request with none at all.
std::string request(integer seq, const std::string& command, const json& arguments = nullptr) {
  json message = {{"seq", seq}, {"type", "request"}, {"command", command}};
  if (!arguments.is_null()) message["arguments"] = arguments;
  return frame(message.dump());
}

// Each test gets a fresh session that already has the threads, stackTrace and updateInput
// handlers; tests can add more handlers before calling bind.
class SessionTest : public testing::Test {
 protected:
  SessionTest() {
    // The list is guarded by mutex because reportedErrors reads it from the test thread.
    session->onError([this](const char* message) {
      std::lock_guard<std::mutex> lock(mutex);
      errors.emplace_back(message);
    });
    session->registerHandler([](const ThreadsRequest&) {
      ThreadsResponse response;
      response.threads.push_back(Thread{100, "TheThread"});
      return response;
    });
    // Always fails; Error formats printf-style, so threadId 1 gives "Unknown threadId '1'".
    session->registerHandler([](const StackTraceRequest& request) -> ResponseOrError<StackTraceResponse> {
      return Error("Unknown threadId '%d'", static_cast<int>(request.threadId));
    });
    // This handler is here so the updateInput error cases reach argument decoding and do not stop
    // at "no handler".
    session->registerHandler([](const UpdateInputRequest&) { return UpdateInputResponse{}; });
  }

  // Handlers must be registered before bind. The close handler records how many messages had been
  // written when it ran and then fulfils the promise; set_value throws if it is called a second
  // time.
  void bind() {
    session->bind(input, output, [this] {
      closedAfter = output->messages().size();
      closed.set_value();
    });
  }

  // Returns a copy taken under the lock, so the caller never touches the list the session appends
  // to.
  std::vector<std::string> reportedErrors() {
    std::lock_guard<std::mutex> lock(mutex);
    return errors;
  }

  std::unique_ptr<Session> session = Session::create();
  std::shared_ptr<test::Pipe> input = std::make_shared<test::Pipe>();
  std::shared_ptr<test::MessageLog> output = std::make_shared<test::MessageLog>();
  std::mutex mutex;
  std::vector<std::string> errors;
  std::promise<void> closed;
  std::size_t closedAfter = 0;
};

TEST_F(SessionTest, AnswersARequestAsHeaderAndBody) {
  bind();
  input->write(request(7, "threads"));
  const auto messages = output->waitFor(1);
  ASSERT_TRUE(messages);
  // The first outgoing message carries seq 1, and request_seq echoes the client's 7.
  EXPECT_EQ(messages->at(0), json::parse(R"({"seq":1,"type":"response","request_seq":7,
      "success":true,"command":"threads","body":{"threads":[{"id":100,"name":"TheThread"}]}})"));
  const auto chunks = output->chunks();
  // Header and body go out as two separate writes, and the header's length matches the body chunk
  // byte for byte.
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], "Content-Length: " + std::to_string(chunks[1].size()) + "\r\n\r\n");
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(SessionTest, AnswersAnErrorWithItsMessage) {
  bind();
  input->write(request(3, "stackTrace", {{"threadId", 1}}));
  const auto messages = output->waitFor(1);
  ASSERT_TRUE(messages);
  // An error response has success false, the handler's message, and an empty body object.
  EXPECT_EQ(messages->at(0), json::parse(R"({"seq":1,"type":"response","request_seq":3,
      "success":false,"command":"stackTrace","message":"Unknown threadId '1'","body":{}})"));
}

TEST_F(SessionTest, AnswersAFailingHandlerWithAnError) {
  session->registerHandler([](const PauseRequest&) -> PauseResponse {
    throw std::runtime_error("model gone");
  });
  bind();
  input->write(request(4, "pause", {{"threadId", 100}}));
  const auto messages = output->waitFor(1);
  ASSERT_TRUE(messages);
  EXPECT_EQ(messages->at(0)["success"], false);
  // An exception thrown by the handler becomes an error response, with "Request handler failed: "
  // put before what() returns.
  EXPECT_EQ(messages->at(0)["message"], "Request handler failed: model gone");
}

TEST_F(SessionTest, ReadsRequestsSplitIntoSingleBytes) {
  bind();
  // Two requests delivered one byte per write must still give two responses, in order.
  for (char byte : request(1, "threads") + request(2, "threads")) input->write(std::string(1, byte));
  const auto messages = output->waitFor(2);
  ASSERT_TRUE(messages);
  EXPECT_EQ(messages->at(0)["request_seq"], 1);
  EXPECT_EQ(messages->at(1)["request_seq"], 2);
}

TEST_F(SessionTest, RunsHandlersOneAtATimeInArrivalOrder) {
  std::atomic<int> active{0};
  std::atomic<int> mostActive{0};
  session->registerHandler([&](const NextRequest&) {
    // If two handlers ever overlapped, active would reach 2 and mostActive would keep it.
    mostActive = std::max(mostActive.load(), ++active);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    --active;
    return NextResponse{};
  });
  bind();
  std::string stream;
  // All 20 requests arrive in a single write, so the session has to split them and queue the
  // handlers.
  for (integer seq = 1; seq <= 20; ++seq) stream += request(seq, "next", {{"threadId", 100}});
  input->write(stream);
  const auto messages = output->waitFor(20);
  ASSERT_TRUE(messages);
  for (integer seq = 1; seq <= 20; ++seq) {
    EXPECT_EQ(messages->at(seq - 1)["request_seq"], seq);
    // Only responses go out here, so seq counts from 1 in step with request_seq.
    EXPECT_EQ(messages->at(seq - 1)["seq"], seq);
  }
  EXPECT_EQ(mostActive, 1);
}

TEST_F(SessionTest, RunsTheSentHandlerAfterTheResponseEvenAnError) {
  bool fail = false;
  // The first initialize succeeds and the second is refused, so the sent handler sees one success
  // and then one error.
  session->registerHandler([&](const InitializeRequest&) -> ResponseOrError<InitializeResponse> {
    if (fail) return Error("refused");
    fail = true;
    InitializeResponse response;
    response.supportsConfigurationDoneRequest = true;
    return response;
  });
  std::vector<bool> sentResults;
  session->registerSentHandler([&](const ResponseOrError<InitializeResponse>& result) {
    sentResults.push_back(result.isError());
    // The event sent from the sent handler follows its response directly, taking seq 2 between the
    // two responses.
    session->send(InitializedEvent{});
  });
  bind();
  input->write(request(1, "initialize", {{"adapterID", "board"}}) +
               request(2, "initialize", {{"adapterID", "board"}}));
  const auto messages = output->waitFor(4);
  ASSERT_TRUE(messages);
  EXPECT_EQ(messages->at(0)["body"], json::parse(R"({"supportsConfigurationDoneRequest":true})"));
  EXPECT_EQ(messages->at(1), json::parse(R"({"seq":2,"type":"event","event":"initialized","body":{}})"));
  EXPECT_EQ(messages->at(2)["message"], "refused");
  EXPECT_EQ(messages->at(3)["event"], "initialized");
  EXPECT_EQ(sentResults, (std::vector<bool>{false, true}));
}

TEST_F(SessionTest, CallsTheCloseHandlerOnceEarlierRequestsAreAnswered) {
  bind();
  input->write(request(1, "threads"));
  input->close();
  // The five-second bound turns a close handler that never fires into a failure rather than a
  // hang.
  ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // closedAfter being 1 shows the threads response was written before the close handler ran.
  EXPECT_EQ(closedAfter, 1u);
}

TEST_F(SessionTest, SendsEventsWholeFromManyThreads) {
  bind();
  constexpr int kThreads = 8;
  constexpr int kEvents = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([this, t] {
      for (int i = 0; i < kEvents; ++i) {
        OutputEvent event;
        event.category = "console";
        // 8 threads send 200 events each, 1600 in all. Each output is 1 to 5000 copies of that
        // thread's letter, from 1 + (i*37+t)%5000, so bodies of different sizes compete for the
        // writer.
        event.output = std::string(static_cast<std::size_t>(1 + (i * 37 + t) % 5000), 'a' + t);
        EXPECT_TRUE(session->send(event));
      }
    });
  }
  for (auto& sender : senders) sender.join();
  const auto messages = output->waitFor(kThreads * kEvents);
  ASSERT_TRUE(messages);
  // Bytes interleaved from two events would tear a frame, which MessageLog counts as undecodable.
  EXPECT_EQ(output->undecodable(), 0u);
  for (std::size_t i = 0; i < messages->size(); ++i) {
    const json& message = messages->at(i);
    EXPECT_EQ(message["seq"], i + 1);
    const std::string text = message["body"]["output"];
    // A body that is all one letter shows no other thread's bytes got inside it; seq 1 to 1600
    // with no gaps shows numbering and writing stay in step.
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos);
  }
}

// A reader whose read nothing but release() ends, like a standard input that cannot be closed.
class StuckReader final : public Reader {
 public:
  // Blocks until release() and then reports end of input by returning 0.
  std::size_t read(void*, std::size_t) override {
    released_.wait();
    return 0;
  }
  // isOpen stays true and close does nothing, so the session cannot unblock the read by closing
  // the reader.
  bool isOpen() override { return true; }
  void close() override {}
  void release() { release_.set_value(); }

 private:
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
};

// The session is destroyed while its read is blocked; destruction must not wait for that read, and
// neither the error nor the close handler may run afterwards.
TEST(Session, DestroyingDoesNotWaitForABlockedReadAndCallsNothingAfter) {
  auto reader = std::make_shared<StuckReader>();
  std::weak_ptr<StuckReader> watch = reader;
  std::atomic<bool> called{false};
  {
    auto session = Session::create();
    session->onError([&](const char*) { called = true; });
    session->bind(reader, std::make_shared<test::MessageLog>(), [&] { called = true; });
  }
  reader->release();
  // Once the test drops its own reference, the weak_ptr can only expire when the receive thread
  // lets go of the reader.
  reader.reset();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!watch.expired() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(watch.expired()) << "the receive thread still holds the reader";
  EXPECT_FALSE(called);
}

TEST(Session, SendsNothingBeforeItIsBound) {
  auto session = Session::create();
  // send reports failure until bind has supplied an output.
  EXPECT_FALSE(session->send(InitializedEvent{}));
}

}  // namespace

// Cases live in a named namespace so that GoogleTest prints them by name.
namespace test {
struct ErrorCase {
  const char* name;
  std::string stream;
  // Compared as a prefix, so "not json" need not match the JSON library's own wording.
  const char* error;  // the text reported, or its start
};
}  // namespace test

namespace {

using test::ErrorCase;

// Every stream here must produce exactly one reported error and no response: it is undecodable,
// the wrong message type, missing a field, without a handler, with arguments that do not decode,
// or with a length over the limit.
const ErrorCase kErrorCases[] = {
    {"not json", frame("{\"seq\":"), "Failed to decode message: "},
    {"no type", frame(R"({"seq":1})"), "Message does not have a string 'type' field"},
    {"type not a string", frame(R"({"seq":1,"type":1})"), "Message does not have a string 'type' field"},
    {"not an object", frame("[1]"), "Message does not have a string 'type' field"},
    {"event from the client", frame(R"({"seq":1,"type":"event","event":"stopped"})"),
     "Unexpected 'event' message from the client"},
    {"response from the client",
     frame(R"({"seq":1,"type":"response","request_seq":1,"success":true,"command":"x"})"),
     "Unexpected 'response' message from the client"},
    {"no handler", request(1, "evaluate"), "No request handler registered for command 'evaluate'"},
    {"no command", frame(R"({"seq":1,"type":"request"})"),
     "Request does not have a string 'command' field"},
    {"no seq", frame(R"({"type":"request","command":"threads"})"),
     "Request does not have an integer 'seq' field"},
    {"arguments do not decode", request(1, "stackTrace", {{"threadId", "1"}}),
     "Failed to deserialize request"},
    {"board request misspelt", request(1, "updateInput", {{"joystick", {}}, {"buttons", {}}}),
     "Failed to deserialize request"},
    {"board request without arguments", request(1, "updateInput"), "Failed to deserialize request"},
    {"huge declared length", "Content-Length: 123456789012345678901234567890\r\n\r\n",
     "Malformed message: Content-Length exceeds the limit of 16777216 bytes"},
};

class SessionErrors : public SessionTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(SessionErrors, AreReportedAndGetNoResponse) {
  bind();
  // Garbage comes first and a good request 99 comes last; the answer to 99 shows the session
  // resynchronised after the bad message and kept reading, and the single expected error shows the
  // leading garbage is skipped without a report.
  input->write("garbage\r\n" + GetParam().stream + request(99, "threads"));
  const auto messages = output->waitFor(1);
  ASSERT_TRUE(messages);
  EXPECT_EQ(messages->at(0)["request_seq"], 99);
  const auto errors = reportedErrors();
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 only matches at the start, so this is a starts-with test.
  EXPECT_EQ(errors[0].rfind(GetParam().error, 0), 0u) << errors[0];
  // Exactly one message: the bad input got no response of its own.
  EXPECT_EQ(output->messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionErrors, testing::ValuesIn(kErrorCases), test::CaseName());

}  // namespace
}  // namespace dap
