/*
 * Answers the module's GetTickCount with the run's tick, reporting each query.
 */
#include "sim/host/scenario_clock.h"

#include "sim/host/host_data.h"

uint32_t ScenarioTick() {
  ReportQuery("GetTickCount");
  return Data().tick;
}
