// A small HTTP/1.1 server on the loopback address for the layout editor: one thread, every request
// handed whole to the handler, one at a time. The only code that knows the network.
//
// Any local program can connect, so no connection may hold the server: a request's header must
// arrive within kHeadDeadline, its body and its answer within kTransferDeadline, and when
// kMaxConnections are open (the frames' streams among them), a new connection closes the one that
// has waited longest for its request, or else the oldest. A per-peer cap would not help here:
// every peer is 127.0.0.1. The page's own requests arrive whole at once, so they are never the
// longest waiting. When a connection cannot be taken (no descriptor left), the server tries again
// after kAcceptPause rather than at once, which would only spin.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/editor/http_exchange.h"

inline constexpr auto kHeadDeadline = std::chrono::seconds(10);
inline constexpr auto kTransferDeadline = std::chrono::seconds(30);
// More connections than a browser opens (six per site).
inline constexpr int kMaxConnections = 64;
inline constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// Listens on 127.0.0.1 at the first of the ports it can (0: a free port the system picks), calls
// onListening with the port, then serves until the process gets an interrupt or termination
// signal. A request whose header or body is too large, or that is not HTTP, gets an error answer
// without reaching handle; only a request with the run's token may send a pack-sized body
// (http_exchange.h). Throws SimError when it can listen on none of them.
void ServeOnLoopback(const std::vector<uint16_t>& ports, const std::string& token,
                     const std::function<void(uint16_t)>& onListening,
                     const RequestHandler& handle);
