// What a frame, a main-loop call and a settings load cost the module, each against its floor:
// the same host calls made bare (floor.cpp), on the same no-op host. Prints, after Google
// Benchmark's own report, one table: time per call of each, their ratio, the host calls and the
// heap allocations per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/busy_hud.h"
#include "bench/floor.h"
#include "bench/noop_host.h"
#include "tests/alloc/allocation_counter.h"

namespace {

struct Workload {
  const char* name;
  void (*module)();
  void (*floor)();
  noop::ProfileAnswers answers;
};

const Workload kWorkloads[] = {
    {"OnPresent", ModuleFrame, FloorFrame, noop::ProfileAnswers::kFromFile},
    {"MainLoop", ModuleMainLoop, FloorMainLoop, noop::ProfileAnswers::kFromFile},
    {"LoadSettings", ModuleSettingsLoad, FloorSettingsLoad, noop::ProfileAnswers::kFromFile},
    // The same load with every lookup answered from memory: the module's own share shows.
    {"LoadSettings (lookups from memory)", ModuleSettingsLoad, FloorSettingsLoad,
     noop::ProfileAnswers::kFromMemory},
};

struct PerCall {
  double hostCalls;
  double allocations;
};

// Counted in a pass of their own before any timing, so that nothing the benchmark library
// allocates is counted.
PerCall CountPerCall(void (*run)()) {
  constexpr int kCalls = 100;
  run();  // whatever is filled once, on the first call, is filled now
  const uint64_t callsBefore = noop::HostCalls();
  StartCountingAllocations();
  for (int call = 0; call < kCalls; ++call) run();
  const std::size_t allocations = StopCountingAllocations();
  return {static_cast<double>(noop::HostCalls() - callsBefore) / kCalls,
          static_cast<double>(allocations) / kCalls};
}

// The counts of both sides of each workload, taken before any timing.
struct Counts {
  PerCall module;
  PerCall floor;
};

void Measure(benchmark::State& state, const Workload& workload, const Counts& counts, bool floor) {
  noop::AnswerProfileLookups(workload.answers);
  void (*const run)() = floor ? workload.floor : workload.module;
  for (auto _ : state) run();
  const PerCall& perCall = floor ? counts.floor : counts.module;
  state.counters["host_calls"] = perCall.hostCalls;
  state.counters["allocs"] = perCall.allocations;
  noop::AnswerProfileLookups(noop::ProfileAnswers::kFromFile);
}

struct Result {
  double nanoseconds = 0;
  double hostCalls = 0;
  double allocations = 0;
  bool seen = false;
};

// Keeps each benchmark's figures for the table: when repeated, those of the fastest repetition,
// as on a shared machine every disturbance only ever adds time.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (run.error_occurred || !(fastest || run.run_type == Run::RT_Iteration)) continue;
      Result& result = results_[run.run_name.function_name];
      if (result.seen && !fastest) continue;  // the fastest repetition wins over the others
      result = {run.GetAdjustedCPUTime() * NanosecondsPer(run.time_unit),
                run.counters.at("host_calls").value, run.counters.at("allocs").value, true};
    }
  }

  void PrintTable() const {
    std::printf("\nPer call, CPU time of the fastest repetition when repeated:\n");
    std::printf("%-36s %12s %12s %7s %11s %12s %12s\n", "call", "module ns", "floor ns", "ratio",
                "host calls", "allocations", "floor allocs");
    for (const Workload& workload : kWorkloads) {
      const Result module = Find(workload.name, "module");
      const Result floor = Find(workload.name, "floor");
      if (!module.seen || !floor.seen) continue;
      std::printf("%-36s %12.1f %12.1f %6.2fx %11.0f %12.2f %12.2f\n", workload.name,
                  module.nanoseconds, floor.nanoseconds, module.nanoseconds / floor.nanoseconds,
                  module.hostCalls, module.allocations, floor.allocations);
    }
    const Result frame = Find("OnPresent", "module");
    const Result frameFloor = Find("OnPresent", "floor");
    const Result mainLoop = Find("MainLoop", "module");
    if (frame.seen && frameFloor.seen && mainLoop.seen) {
      const double ratio = frame.nanoseconds / frameFloor.nanoseconds;
      std::printf(
          "\nGoals: OnPresent within 1.5x of its floor: %s (%.2fx); no allocation per "
          "frame or main-loop call: %s\n",
          ratio <= 1.5 ? "met" : "MISSED", ratio,
          frame.allocations == 0 && mainLoop.allocations == 0 ? "met" : "MISSED");
    }
  }

 private:
  static double NanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }

  Result Find(const std::string& workload, const char* side) const {
    const auto found = results_.find(workload + "/" + side);
    return found == results_.end() ? Result{} : found->second;
  }

  std::map<std::string, Result> results_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::string error = StartBusyHud();
  if (!error.empty()) {
    std::fprintf(stderr,
                 "velomark_host_bench: the module did not start: %s\n"
                 "Run it from a game folder, e.g. assets/.\n",
                 error.c_str());
    return 1;
  }

  static Counts counts[std::size(kWorkloads)];
  for (size_t i = 0; i < std::size(kWorkloads); ++i) {
    const Workload& workload = kWorkloads[i];
    noop::AnswerProfileLookups(workload.answers);
    counts[i] = {CountPerCall(workload.module), CountPerCall(workload.floor)};
    noop::AnswerProfileLookups(noop::ProfileAnswers::kFromFile);
    // floor_test.cpp proves that the two make the same calls; this catches a run in another state.
    if (counts[i].module.hostCalls != counts[i].floor.hostCalls) {
      std::fprintf(stderr,
                   "velomark_host_bench: %s: the module makes %g host calls, its floor %g\n",
                   workload.name, counts[i].module.hostCalls, counts[i].floor.hostCalls);
      return 1;
    }
    for (const bool floor : {false, true}) {
      const std::string name = std::string(workload.name) + (floor ? "/floor" : "/module");
      benchmark::RegisterBenchmark(name.c_str(), [&workload, &count = counts[i],
                                                  floor](benchmark::State& state) {
        Measure(state, workload, count, floor);
      })->ComputeStatistics("min", [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
      });
    }
  }

  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
