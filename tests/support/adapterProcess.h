// The built debug adapter in a child process, spoken to over pipes: for the ways the process
// starts and ends (signals, end of input, session errors, failed launches).
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class AdapterProcess {
public:
    // Starts the adapter with the arguments given; its error stream goes to /dev/null.
    explicit AdapterProcess(const std::vector<std::string>& args = {});
    // Kills the child if it is still running.
    ~AdapterProcess();
    AdapterProcess(const AdapterProcess&) = delete;
    AdapterProcess& operator=(const AdapterProcess&) = delete;

    // Sends a request and returns its sequence number.
    int send(const std::string& command, const nlohmann::json& arguments = nlohmann::json::object());
    // Sends a request and waits for its response; null when none comes in time.
    nlohmann::json request(const std::string& command, const nlohmann::json& arguments = nlohmann::json::object());
    // The next message that satisfies the test, skipping others; null when none comes in time.
    nlohmann::json waitFor(const std::function<bool(const nlohmann::json&)>& wanted,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Ends the adapter's standard input.
    void closeInput();
    void signal(int number);
    // How the process ended: exit status, or -(signal number); nothing when it still runs after
    // the timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    std::optional<nlohmann::json> nextMessage(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int seq_ = 1;
    std::string buffer_;
    std::optional<int> ended_;
};
