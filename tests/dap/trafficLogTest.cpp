// A session wired the way the adapter wires it in logging mode: spies copy the traffic into a log
// file, and the error handler writes the error into the log and closes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <unistd.h>

#include "dap/messages.h"
#include "dap/session.h"
#include "testStreams.h"

namespace dap {
namespace {

TEST(TrafficLog, HoldsBothDirectionsChunkByChunkThenTheErrorAndNothingAfter) {
  const auto path =
      std::filesystem::temp_directory_path() / ("dapTraffic" + std::to_string(getpid()) + ".txt");
  std::shared_ptr<Writer> log = file(path.c_str());
  ASSERT_NE(log, nullptr);

  auto session = Session::create();
  std::promise<void> failed;
  session->onError([&](const char* message) {
    writef(log, "dap::Session error: %s\n", message);
    log->close();
    failed.set_value();
  });
  session->registerHandler([](const ConfigurationDoneRequest&) { return ConfigurationDoneResponse{}; });

  auto input = std::make_shared<test::Pipe>();
  auto output = std::make_shared<test::MessageLog>();
  session->bind(spy(std::shared_ptr<Reader>(input), log, "\n->"),
                spy(std::shared_ptr<Writer>(output), log, "\n<-"));

  const auto logged = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  const std::string request = test::frame(R"({"seq":1,"type":"request","command":"configurationDone"})");
  input->write(request);
  ASSERT_TRUE(output->waitFor(1));
  const auto sent = output->chunks();
  const std::string before = "\n->" + request + "\n<-" + sent.at(0) + "\n<-" + sent.at(1);
  // The spy copies a chunk into the log after the output has taken it: the error must not close
  // the log before the response's copy is in.
  for (int wait = 0; wait < 5000 && logged() != before; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::string bad = test::frame(R"({"seq":2,"type":"request","command":"evaluate"})");
  input->write(bad);
  ASSERT_EQ(failed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(session->send(InitializedEvent{}));  // goes out, but no longer into the log

  const auto chunks = output->chunks();
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(logged(), before + "\n->" + bad +
                        "dap::Session error: No request handler registered for command 'evaluate'\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace dap
