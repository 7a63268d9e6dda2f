// Who may ask the layout editor what. Every request must name the server by its loopback
// address or name and its port in Host, so that a page of another site that rebinds its own
// name to the loopback address gets nothing. The page's own files are served to anyone that
// passes that; every /api/ request also needs the run's token, which only the served page knows,
// and a request that changes anything (POST) needs the page's own Origin and a JSON body as well.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/editor/api_message.h"

// The one request whose body is not JSON: a HUD pack the page tries, as the zip's bytes.
inline constexpr std::string_view kPackUploadPath = "/api/pack/try";
inline constexpr std::string_view kPackUploadType = "application/zip";

// Whether two texts are the same, in a time that does not tell how much of them was.
bool SameText(std::string_view a, std::string_view b);

// The request's path, without its query.
std::string_view PathOf(std::string_view target);

class RequestGate {
 public:
  // port: the one the server listens on; token: the run's secret.
  RequestGate(uint16_t port, std::string token);

  const std::string& Token() const { return token_; }

  // The refusal of a request not sent to this server by name, or nullopt.
  std::optional<ApiResponse> RefusedHost(const ApiRequest& request) const;

  // The refusal of an /api/ request that lacks the token, is neither GET nor POST, or changes
  // something (POST) from another page or without a JSON body (a pack's upload: without a zip);
  // nullopt when it may go on.
  std::optional<ApiResponse> RefusedApiCall(const ApiRequest& request) const;

  // The refusal of a request that does not come from the editor's own page (its Origin), or
  // nullopt.
  std::optional<ApiResponse> RefusedOrigin(const ApiRequest& request) const;

 private:
  std::string token_;
  std::string hosts_[2];    // "127.0.0.1:port", "localhost:port"
  std::string origins_[2];  // the same after "http://"
};
