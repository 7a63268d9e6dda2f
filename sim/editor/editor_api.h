// The layout editor's requests and answers, without the transport: what the page may ask, who
// may ask it, and what it gets.
//
// Every request must name the server by its loopback address or name and its port in Host, so
// that a page of another site that rebinds its own name to the loopback address gets nothing.
// The page's own files are served to anyone that passes that; every /api/ request also needs the
// run's token, which only the served page knows, and a request that changes anything (POST) needs
// the page's own Origin as well.
#pragma once

#include <cstdint>
#include <string>

#include "sim/editor/editor_session.h"

struct ApiRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the path and query, as sent
  std::string host;    // the Host header, "" when absent
  std::string origin;  // the Origin header, "" when absent
  std::string token;   // the X-Velomark-Token header, "" when absent
  std::string contentType;
  std::string body;
};

struct ApiResponse {
  unsigned status = 200;
  std::string contentType;
  std::string body;
};

inline constexpr const char* kTokenHeader = "X-Velomark-Token";

class EditorApi {
 public:
  // port: the one the server listens on; token: the run's secret.
  EditorApi(EditorSession& session, uint16_t port, std::string token);

  ApiResponse Handle(const ApiRequest& request);

 private:
  ApiResponse Settings(const std::string& intro = "");
  ApiResponse Preview(const std::string& body);
  ApiResponse Save(const std::string& body);

  EditorSession& session_;
  std::string token_;
  std::string hosts_[2];    // "127.0.0.1:port", "localhost:port"
  std::string origins_[2];  // the same after "http://"
};

// An answer for a request the transport itself refuses (too large, malformed): JSON with the
// words in "error".
ApiResponse ErrorResponse(unsigned status, const std::string& words);
