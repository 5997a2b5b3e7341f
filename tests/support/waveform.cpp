/*
 * Writes a VCD file while clocking the model and reads one back into change lists. The recorder
 * dumps after each half clock at consecutive times, so odd times follow a falling half. The reader
 * maps dotted signal paths to VCD identifiers, and each identifier to its changes by time.
 */
#include "waveform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

WaveRecorder::WaveRecorder(VerilatedContext& context, Vtb& model, const std::string& path)
    : model_(model), vcd_(std::make_unique<BoardVcd>()) {
    context.traceEverOn(true);
    context.trace(vcd_.get(), 99, 0);
    vcd_->open(path.c_str());
}

WaveRecorder::~WaveRecorder() { close(); }

void WaveRecorder::close() { vcd_->close(); }

void WaveRecorder::evalAndDump() {
    model_.eval_step();
    // The time is counted up on every dump, so each dump gets its own time: 0 after the first
    // rising half, 1 after its falling half.
    vcd_->dump(time_++);
}

void WaveRecorder::clock(unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        model_.clk_i = 1;
        evalAndDump();
        model_.clk_i = 0;
        evalAndDump();
    }
}

Waveform::Waveform(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::vector<std::string> scopes;
    uint64_t time = 0;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "$scope") {
            std::string kind, name;
            words >> kind >> name;
            scopes.push_back(name);
        } else if (first == "$upscope") {
            scopes.pop_back();
        } else if (first == "$var") {
            std::string type, width, id, name;
            words >> type >> width >> id >> name;
            std::string path;
            // Starting at index 1 leaves out the outermost scope, so the path TOP, tb, clk_i is
            // keyed as "tb.clk_i".
            for (size_t i = 1; i < scopes.size(); ++i) path += scopes[i] + ".";  // below TOP
            idOfSignal_[path + name] = id;
        } else if (first.starts_with("#")) {
            time = std::stoull(first.substr(1));
            times_.push_back(time);
        } else if (first.starts_with("b")) {
            std::string id;
            words >> id;
            // A vector change such as "b101 !" stores 5 for identifier "!" at the current time.
            // Changes wider than 64 bits are dropped.
            if (first.size() - 1 <= 64) changesOfId_[id][time] = std::stoull(first.substr(1), nullptr, 2);
        } else if (first.starts_with("0") || first.starts_with("1")) {  // a bit, then its identifier
            // A scalar change such as "1!" stores 1 for identifier "!".
            changesOfId_[first.substr(1)][time] = uint64_t(first[0] - '0');
        }
    }
}

uint64_t Waveform::value(const std::string& signal, uint64_t time) const {
    const auto id = idOfSignal_.find(signal);
    if (id == idOfSignal_.end()) {
        ADD_FAILURE() << "no signal " << signal;
        return 0;
    }
    const auto& changes = changesOfId_.at(id->second);
    // upper_bound finds the first change after time, and the one before it is the value held then.
    // For changes at 0 and 4, time 3 reads the value from 0.
    auto change = changes.upper_bound(time);
    if (change == changes.begin()) {
        ADD_FAILURE() << signal << " has no value at " << time;
        return 0;
    }
    return (--change)->second;
}
