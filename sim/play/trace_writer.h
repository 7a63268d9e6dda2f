// Writes the trace: one line per effect of the module on the host, in order.
#pragma once

#include <ostream>
#include <string_view>

#include "sim/host/host.h"

class TraceWriter : public HostObserver {
 public:
  // queries: also a line "Query <name>" for each query of the module.
  TraceWriter(std::ostream& out, bool queries) : out_(out), queries_(queries) {}
  // '\n' on every system, so traces compare byte for byte; the stream is opened in binary mode.
  void OnTraceLine(std::string_view line) override { out_ << line << '\n'; }
  void OnQuery(std::string_view name) override {
    if (queries_) out_ << "Query " << name << '\n';
  }

 private:
  std::ostream& out_;
  bool queries_;
};
