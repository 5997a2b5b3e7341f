/*
 * Runs the built adapter as a forked child joined to two pipes and speaks its framed JSON
 * protocol. send writes each request as a Content-Length header and a JSON body, numbering
 * requests from 1 upward. nextMessage rebuilds frames from the output pipe in a buffer kept across
 * calls, and waitFor and request read messages from it until one matches or the deadline passes;
 * the messages they skip are dropped. waitExit reaps the child and records how it ended, and the
 * destructor reads that record to decide whether the child still has to be killed.
 */
#include "adapterProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using nlohmann::json;
using Clock = std::chrono::steady_clock;

AdapterProcess::AdapterProcess(const std::vector<std::string>& args) {
    // With SIGPIPE ignored, a write to a child that has ended fails with an error instead of
    // killing the test process.
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    // The child closes its copies of all the pipe ends. Otherwise its own copy of the write end
    // would keep its input open after closeInput, and the adapter would never see end of input.
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], null}) close(fd);
        std::vector<char*> argv{const_cast<char*>(ADAPTER_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(ADAPTER_PATH, argv.data());
        // execv returns only when it fails; _exit ends the copy without running the parent's exit
        // handlers, and 127 is the status the tests see.
        _exit(127);
    }
    close(toChild[0]);
    // The parent drops the child's ends too, so read returns 0 once the child closes its output or
    // ends.
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

AdapterProcess::~AdapterProcess() {
    // ended_ is set only by waitExit, so a child that was already reaped is not killed again.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    closeInput();
    if (output_ >= 0) close(output_);
}

int AdapterProcess::send(const std::string& command, const json& arguments) {
    const json message = {{"seq", seq_}, {"type", "request"}, {"command", command}, {"arguments", arguments}};
    const std::string body = message.dump();
    const std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    // A child that has ended makes the write fail (SIGPIPE is ignored); its answer is then missing.
    if (input_ >= 0) (void)!write(input_, frame.data(), frame.size());
    return seq_++;
}

json AdapterProcess::request(const std::string& command, const json& arguments) {
    const int seq = send(command, arguments);
    // Events, and responses to other requests, that arrive before this response are dropped.
    return waitFor([seq](const json& m) { return m.value("type", "") == "response" && m.value("request_seq", -1) == seq; });
}

json AdapterProcess::waitFor(const std::function<bool(const json&)>& wanted, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // nextMessage gives nothing at the deadline or at end of output; waitFor then returns JSON
    // null.
    while (auto message = nextMessage(deadline))
        if (wanted(*message)) return *message;
    return nullptr;
}

std::optional<json> AdapterProcess::nextMessage(Clock::time_point deadline) {
    for (;;) {
        const size_t headerEnd = buffer_.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            // The length is read from the text after the first ':', and stoul stops at the "\r".
            // For example, "Content-Length: 2\r\n\r\n{}" gives headerEnd 17 and length 2, so the
            // body starts at 21 and the buffer loses its first 23 characters.
            const size_t length = std::stoul(buffer_.substr(buffer_.find(':') + 1));
            if (buffer_.size() >= headerEnd + 4 + length) {
                json message = json::parse(buffer_.substr(headerEnd + 4, length));
                buffer_.erase(0, headerEnd + 4 + length);
                return message;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{output_, POLLIN, 0};
        // poll waits at most the time left, so the whole call keeps to the deadline; a timeout or
        // an error from poll ends the wait.
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) return std::nullopt;
        char chunk[65536];
        const ssize_t count = read(output_, chunk, sizeof chunk);
        if (count <= 0) return std::nullopt;
        buffer_.append(chunk, size_t(count));
    }
}

void AdapterProcess::closeInput() {
    if (input_ >= 0) close(input_);
    // Setting -1 makes a second call, such as the one in the destructor, do nothing.
    input_ = -1;
}

void AdapterProcess::signal(int number) { kill(pid_, number); }

std::optional<int> AdapterProcess::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!ended_ && Clock::now() < deadline) {
        int raw = 0;
        // WNOHANG checks without blocking; the loop polls every 20 ms. ended_ holds the exit
        // status, or the negated signal number, so later calls return at once.
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            ended_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return ended_;
}
