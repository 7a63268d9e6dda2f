/*
 * Turns raw HTTP request bytes, or a parsed request, into the editor's answers without touching
 * the network. Sizes are held in two steps: LimitRequest allows the larger of the two body limits
 * until the header is read, then LimitBody narrows the limit to what that request may carry.
 * Requests that cannot be read become status answers, or no answer when the peer is gone. Requests
 * that can be read lose their repeated Host or Origin, are copied into an ApiRequest and go to the
 * handler, whose exceptions turn into 500 answers.
 */
#include "sim/editor/http_exchange.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "sim/editor/json_answer.h"
#include "sim/editor/request_gate.h"
#include "sim/pack/pack_files.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// A missing header reads as an empty string, so callers need not tell "absent" from "empty".
std::string HeaderOf(const HttpRequest& request, http::field field) {
  const auto found = request.find(field);
  return found == request.end() ? std::string() : std::string(found->value());
}

std::string HeaderOf(const HttpRequest& request, const char* name) {
  const auto found = request.find(name);
  return found == request.end() ? std::string() : std::string(found->value());
}

}  // namespace

// Only a request to the pack upload path whose token header matches the run's token gets the
// pack-sized limit; any other path or token falls back to kMaxBodyBytes.
size_t BodyLimitOf(const HttpRequest& request, std::string_view token) {
  const std::string_view target(request.target().data(), request.target().size());
  if (PathOf(target) != kPackUploadPath) return kMaxBodyBytes;
  return SameText(HeaderOf(request, kTokenHeader), token) ? kPackMaxFileBytes : kMaxBodyBytes;
}

// The larger limit holds only while the header is unread, because the path and token that pick the
// real limit are not yet known.
void LimitRequest(RequestParser& parser) {
  parser.header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
  parser.body_limit(std::max(kMaxBodyBytes, kPackMaxFileBytes));
}

// A declared Content-Length above the limit is refused before any of the body is read; a body
// without a length is stopped by the narrowed parser limit instead.
std::optional<ApiResponse> LimitBody(RequestParser& parser, std::string_view token) {
  const size_t limit = BodyLimitOf(parser.get(), token);
  const boost::optional<std::uint64_t> length = parser.content_length();
  if (length && *length > limit) return AnswerUnreadable(http::error::body_limit, limit);
  parser.body_limit(limit);  // a chunked body, counted as it comes
  return std::nullopt;
}

std::optional<ApiResponse> AnswerUnreadable(beast::error_code error, size_t bodyLimit) {
  // These errors mean the peer left, a deadline passed or the message was cut short, so there is
  // nobody left to answer.
  if (error == http::error::end_of_stream || error == beast::error::timeout ||
      error == asio::error::eof || error == asio::error::connection_reset ||
      error == asio::error::operation_aborted || error == http::error::partial_message) {
    return std::nullopt;
  }
  if (error == http::error::header_limit) {
    return ErrorResponse(
        431, "the request's header is larger than " + std::to_string(kMaxHeaderBytes) + " bytes");
  }
  if (error == http::error::body_limit) {
    return ErrorResponse(
        413, "the request's body is larger than " + std::to_string(bodyLimit) + " bytes");
  }
  return ErrorResponse(400, "not a request this editor understands: " + error.message());
}

std::optional<ApiResponse> RefusedRepeatedHeaders(const HttpRequest& request) {
  // One of each header, or none, passes; any repeat is refused before the handler sees the
  // request.
  if (request.count(http::field::host) <= 1 && request.count(http::field::origin) <= 1) {
    return std::nullopt;
  }
  return ErrorResponse(400, "a request names its Host and Origin once each");
}

ApiRequest ApiRequestOf(const HttpRequest& request) {
  return {std::string(request.method_string()),
          std::string(request.target()),
          HeaderOf(request, http::field::host),
          HeaderOf(request, http::field::origin),
          HeaderOf(request, kTokenHeader),
          HeaderOf(request, http::field::content_type),
          request.body()};
}

ApiResponse AnswerApiRequest(const ApiRequest& request, const RequestHandler& handle) {
  try {
    return handle(request);
  } catch (const std::exception& error) {
    return ErrorResponse(500, std::string("the editor failed: ") + error.what());
  } catch (...) {
    return ErrorResponse(500, "the editor failed");
  }
}

ApiResponse AnswerRequest(const HttpRequest& request, const RequestHandler& handle) {
  if (std::optional<ApiResponse> refusal = RefusedRepeatedHeaders(request)) return *refusal;
  try {
    return AnswerApiRequest(ApiRequestOf(request), handle);
  } catch (const std::exception& error) {  // copying the request failed
    return ErrorResponse(500, std::string("the editor failed: ") + error.what());
  }
}

// Treats bytes as one connection's pipelined requests, parsing each in turn from where the last
// one ended.
void AnswerBytes(std::string_view bytes, std::string_view token, const RequestHandler& handle,
                 const std::function<void(const ApiResponse&)>& answered) {
  while (!bytes.empty()) {
    RequestParser parser;
    LimitRequest(parser);
    beast::error_code error;
    size_t used = 0;
    // The parser takes a message in parts, the header first, as the server reads it; "need
    // more" with nothing taken means the bytes end inside the message, as when the peer stops
    // sending.
    bool headerLimited = false;  // the body held to its request's limit
    for (;;) {
      const size_t taken =
          parser.put(asio::buffer(bytes.data() + used, bytes.size() - used), error);
      used += taken;
      if (error == http::error::need_more) error = {};
      if (error) break;
      // The limit is chosen once per request, the first time the header is complete. Eager mode
      // then lets each put go on into the body instead of pausing after the header.
      if (parser.is_header_done() && !headerLimited) {
        headerLimited = true;
        if (const std::optional<ApiResponse> refusal = LimitBody(parser, token)) {
          answered(*refusal);
          return;
        }
        parser.eager(true);
      }
      if (parser.is_done()) break;
      // When no input is taken or none is left, put_eof finishes the message. A request still
      // incomplete then fails with partial_message, which gets no answer.
      if (taken == 0 || used == bytes.size()) {
        parser.put_eof(error);
        break;
      }
    }
    if (error) {
      const size_t limit = BodyLimitOf(parser.get(), token);  // the request line is read by then
      if (const std::optional<ApiResponse> answer = AnswerUnreadable(error, limit)) {
        answered(*answer);
      }
      return;
    }
    if (!parser.is_done()) return;
    answered(AnswerRequest(parser.get(), handle));
    // A request that does not keep the connection alive ends the exchange, so any bytes after it
    // go unanswered.
    if (!parser.get().keep_alive()) return;
    bytes.remove_prefix(used);
  }
}
