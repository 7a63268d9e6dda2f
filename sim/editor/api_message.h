// A request to the layout editor and its answer, as the transport hands the one over and sends
// the other back (sim/editor/http_exchange.h): the few parts of HTTP the editor looks at.
#pragma once

#include <string>

struct ApiRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the path and query, as sent
  std::string host;    // the Host header, "" when absent
  std::string origin;  // the Origin header, "" when absent
  std::string token;   // the kTokenHeader header, "" when absent
  std::string contentType;
  std::string body;
};

struct ApiResponse {
  unsigned status = 200;
  std::string contentType;
  std::string body;
  // Whether the browser may keep it for good: a page file whose address changes with its bytes
  // (sim/editor/web_page.h). Anything else is never kept.
  bool immutable = false;
};

// The header that carries the run's token (sim/editor/request_gate.h).
inline constexpr const char* kTokenHeader = "X-Velomark-Token";
