#include "sim/editor/request_gate.h"

#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "sim/editor/json_answer.h"
#include "sim/editor/request_text.h"

// The only early return is on differing lengths. Otherwise the XORs of every byte pair are ORed
// together, so the loop always runs the full length, wherever the first difference lies.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned difference = 0;  // the time taken does not tell how much of a token was right
  for (size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  }
  return difference == 0;
}

namespace {

// Host names and schemes compare without regard to case.
bool IsOneOf(std::string text, const std::string (&names)[2]) {
  // Only the copy of text is lowered. The names are built in lowercase by the constructor, so
  // "LocalHost:8080" becomes "localhost:8080" and matches.
  for (char& c : text) c = AsciiLower(c);
  return text == names[0] || text == names[1];
}

}  // namespace

// find gives npos when there is no '?', and substr(0, npos) keeps the whole target.
// "/api/pack/try?x=1" gives "/api/pack/try".
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

RequestGate::RequestGate(uint16_t port, std::string token) : token_(std::move(token)) {
  const std::string number = std::to_string(port);
  hosts_[0] = std::string("127.0.0.1:").append(number);
  hosts_[1] = std::string("localhost:").append(number);
  for (size_t i = 0; i < 2; ++i) origins_[i] = std::string("http://").append(hosts_[i]);
}

// "localhost" is the only name besides the address.
std::optional<ApiResponse> RequestGate::RefusedHost(const ApiRequest& request) const {
  if (IsOneOf(request.host, hosts_)) return std::nullopt;
  std::string words = "this editor answers only at ";
  words.append(hosts_[0]).append(" or ").append(hosts_[1]).append(", not at ");
  return ErrorResponse(403, words.append(QuotedRequestText(request.host)));
}

std::optional<ApiResponse> RequestGate::RefusedApiCall(const ApiRequest& request) const {
  // The token is checked before the method, so a request without it gets 403 whatever its method.
  if (!SameText(request.token, token_)) {
    const char* words = "the request lacks this run's token: use the page the editor opened";
    return ErrorResponse(403, words);
  }
  // A GET passes without any Origin or content-type check.
  if (request.method == "GET") return std::nullopt;
  if (request.method != "POST") {
    return ErrorResponse(405, QuotedRequestText(request.method) + " is not allowed here");
  }
  if (std::optional<ApiResponse> refusal = RefusedOrigin(request)) return refusal;
  const std::string_view type = PathOf(request.target) == kPackUploadPath ? kPackUploadType
                                                                          : "application/json";
  // This is a prefix test, so "application/json; charset=utf-8" passes as JSON.
  if (!std::string_view(request.contentType).starts_with(type)) {
    return ErrorResponse(415, "the request body must be " + std::string(type));
  }
  return std::nullopt;
}

std::optional<ApiResponse> RequestGate::RefusedOrigin(const ApiRequest& request) const {
  // An empty origin matches neither name and is refused.
  if (IsOneOf(request.origin, origins_)) return std::nullopt;
  return ErrorResponse(403, "a change must come from the editor's own page, not from " +
                                QuotedRequestText(request.origin));
}
