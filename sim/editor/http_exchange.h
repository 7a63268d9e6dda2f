// One HTTP request to its answer, without the network: the parser's limits, the answers to what
// cannot be read, and the request handed to the editor's handler. Whatever the handler throws
// becomes an answer too, so that no request can end the server. The server (http_server.cpp)
// and the request fuzzer (fuzz/editor_request_fuzz.cpp) both go through here.
#pragma once

#include <boost/beast/http.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "sim/editor/api_message.h"

inline constexpr size_t kMaxHeaderBytes = size_t{8} * 1024;
inline constexpr size_t kMaxBodyBytes = size_t{256} * 1024;

using RequestHandler = std::function<ApiResponse(const ApiRequest&)>;
using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// The largest body the request, its header read, may carry: a pack the page tries
// (kPackUploadPath) when the request carries the run's token, or the JSON of the others. Without
// the token a request is refused in any case, and whoever sends it may not make the editor hold
// a pack's worth of memory per connection first.
size_t BodyLimitOf(const HttpRequest& request, std::string_view token);

// Sets the header limit above, and the body's to the largest any request may carry, until the
// header says which request it is.
void LimitRequest(RequestParser& parser);

// Once the header is read: the refusal of a body larger than its request may carry, or nullopt,
// the parser then limited to it.
std::optional<ApiResponse> LimitBody(RequestParser& parser, std::string_view token);

// The answer to a request the parser stopped on (too large, not HTTP); nullopt when there is
// nobody to answer (the peer closed, a deadline passed, the server closed the connection).
// bodyLimit: the one the request was held to.
std::optional<ApiResponse> AnswerUnreadable(boost::beast::error_code error,
                                            size_t bodyLimit = kMaxBodyBytes);

// The refusal of a request that names its Host or Origin more than once, or nullopt: which one
// would the gate check?
std::optional<ApiResponse> RefusedRepeatedHeaders(const HttpRequest& request);

// The parts of a request the editor looks at.
ApiRequest ApiRequestOf(const HttpRequest& request);

// The handler's answer; any exception of the handler is a 500 answer.
ApiResponse AnswerApiRequest(const ApiRequest& request, const RequestHandler& handle);

// The handler's answer to a whole request, refused when it names its Host or Origin twice.
ApiResponse AnswerRequest(const HttpRequest& request, const RequestHandler& handle);

// The answers to the requests in bytes, as one connection would send them one after the other,
// each given to answered; stops after an answer that ends the connection, or when the bytes end.
void AnswerBytes(std::string_view bytes, std::string_view token, const RequestHandler& handle,
                 const std::function<void(const ApiResponse&)>& answered);
