/*
 * Holds the run's single record, made on first use, and passes queries, printf-style trace lines
 * and the module's stores to the observer; a store is kept by address even when there is no
 * observer.
 */
#include "sim/host/host_data.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

HostData& Data() {
  static HostData data;
  return data;
}

void ReportQuery(std::string_view name) {
  if (HostObserver* observer = Data().observer) observer->OnQuery(name);
}

void Trace(const char* format, ...) {
  HostObserver* observer = Data().observer;
  if (observer == nullptr) return;
  char line[2048];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length < 0) return;
  // vsnprintf returns the untruncated length, so a 3000-character line is cut to 2047 characters.
  const size_t size = static_cast<size_t>(length) < sizeof line ? static_cast<size_t>(length)
                                                                : sizeof line - 1;
  observer->OnTraceLine(std::string_view(line, size));
}

void RecordStore(uint32_t address, uint32_t value) {
  Trace("WriteMemory 0x%08" PRIX32 " 0x%08" PRIX32, address, value);
  Data().memory[address] = value;
}
