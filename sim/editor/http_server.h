// A small HTTP/1.1 server on the loopback address for the layout editor: one thread, one request
// at a time, every request handed whole to the handler. The only code that knows the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "sim/editor/editor_api.h"

inline constexpr size_t kMaxHeaderBytes = size_t{8} * 1024;
inline constexpr size_t kMaxBodyBytes = size_t{256} * 1024;

using RequestHandler = std::function<ApiResponse(const ApiRequest&)>;

// Listens on 127.0.0.1:port (0: a free port the system picks), calls onListening with the port,
// then serves until the process gets an interrupt or termination signal. A request whose header
// or body is too large, or that is not HTTP, gets an error answer without reaching handle.
// Throws SimError when it cannot listen.
void ServeOnLoopback(uint16_t port, const std::function<void(uint16_t)>& onListening,
                     const RequestHandler& handle);
