// A program run on the board from reset to its end with its waveform recorded, so that a test
// can read any signal in any clock cycle.
#pragma once

#include "coreFixture.h"
#include "waveform.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

class RecordedProgram : public CoreFixture {
protected:
    std::unique_ptr<Waveform> wave;
    // One dump per clock cycle: the one after its falling half.
    std::vector<uint64_t> cycles;

    void record(const char* program, unsigned maxClocks = 1000) {
        loadProgram(program);
        const std::string path = ::testing::TempDir() + program + "." + std::to_string(getpid()) + ".vcd";
        {
            WaveRecorder recorder(*context, *model, path);
            resetEvaluation();
            model->rst_ni = 1;
            select("u_cpu");
            for (unsigned i = 0; i < maxClocks && Vtb::cpu_get_pc() != 0; ++i) recorder.clock();
            ASSERT_EQ(Vtb::cpu_get_pc(), 0u) << program << " did not end";
        }
        wave = std::make_unique<Waveform>(path);
        std::remove(path.c_str());
        for (uint64_t time : wave->times())
            if (time % 2) cycles.push_back(time);
    }

    // A signal of tb ("bus_en") or of one of its units ("u_cpu.st_q") in the cycle of a dump.
    uint64_t at(const std::string& signal, uint64_t time) const { return wave->value("tb." + signal, time); }
};
