#include "sim/editor/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sim/play/sim_error.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr auto kIdleTimeout = std::chrono::seconds(30);
// More connections than a browser opens; the rest are closed at once.
constexpr int kMaxConnections = 32;
int openConnections = 0;

std::string HeaderOf(const http::request<http::string_body>& request, http::field field) {
  const auto found = request.find(field);
  return found == request.end() ? std::string() : std::string(found->value());
}

std::string HeaderOf(const http::request<http::string_body>& request, const char* name) {
  const auto found = request.find(name);
  return found == request.end() ? std::string() : std::string(found->value());
}

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, const RequestHandler& handle)
      : stream_(std::move(socket)), handle_(handle) {
    ++openConnections;
  }
  ~Connection() { --openConnections; }

  void ReadRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
    parser_->body_limit(kMaxBodyBytes);
    stream_.expires_after(kIdleTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, size_t) {
                       self->OnRead(error);
                     });
  }

 private:
  void OnRead(beast::error_code error) {
    if (error == http::error::end_of_stream || error == beast::error::timeout ||
        error == asio::error::eof || error == asio::error::connection_reset ||
        error == http::error::partial_message) {
      Close();
      return;
    }
    if (error == http::error::header_limit) {
      Send(ErrorResponse(431, "the request's header is larger than " +
                                  std::to_string(kMaxHeaderBytes) + " bytes"),
           false);
      return;
    }
    if (error == http::error::body_limit) {
      Send(ErrorResponse(413, "the request's body is larger than " +
                                  std::to_string(kMaxBodyBytes) + " bytes"),
           false);
      return;
    }
    if (error) {
      Send(ErrorResponse(400, "not a request this editor understands: " + error.message()),
           false);
      return;
    }
    const http::request<http::string_body>& request = parser_->get();
    if (request.count(http::field::host) > 1 || request.count(http::field::origin) > 1) {
      Send(ErrorResponse(400, "a request names its Host and Origin once each"), false);
      return;
    }
    ApiRequest apiRequest{std::string(request.method_string()),
                          std::string(request.target()),
                          HeaderOf(request, http::field::host),
                          HeaderOf(request, http::field::origin),
                          HeaderOf(request, kTokenHeader),
                          HeaderOf(request, http::field::content_type),
                          request.body()};
    Send(handle_(apiRequest), request.keep_alive());
  }

  void Send(const ApiResponse& answer, bool keepAlive) {
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(answer.status), 11);
    response->set(http::field::server, "velomark-sim");
    response->set(http::field::content_type, answer.contentType);
    response->set(http::field::cache_control, "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    response->set("X-Frame-Options", "DENY");
    response->set("Referrer-Policy", "no-referrer");
    response->set("Content-Security-Policy",
                  "default-src 'self'; img-src 'self' data: blob:; frame-ancestors 'none'");
    response->body() = answer.body;
    response->keep_alive(keepAlive);
    response->prepare_payload();
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, keepAlive](beast::error_code error,
                                                                       size_t) {
                        if (!error && keepAlive) {
                          self->ReadRequest();
                        } else {
                          self->Close();
                        }
                      });
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_{kMaxHeaderBytes + kMaxBodyBytes};
  std::optional<http::request_parser<http::string_body>> parser_;
  const RequestHandler& handle_;
};

void Accept(tcp::acceptor& acceptor, const RequestHandler& handle) {
  acceptor.async_accept([&acceptor, &handle](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;
    if (!error && openConnections < kMaxConnections) {
      socket.set_option(tcp::no_delay(true), error);  // an answer leaves whole, no Nagle wait
      std::make_shared<Connection>(std::move(socket), handle)->ReadRequest();
    }
    Accept(acceptor, handle);
  });
}

}  // namespace

void ServeOnLoopback(uint16_t port, const std::function<void(uint16_t)>& onListening,
                     const RequestHandler& handle) {
  asio::io_context context(1);
  tcp::acceptor acceptor(context);
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
  beast::error_code error;
  acceptor.open(endpoint.protocol(), error);
#if !defined(_WIN32)
  // Lets a restarted editor take its port back at once; on Windows the same option would let
  // another program take a port in use.
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
#endif
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    throw SimError("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                   error.message());
  }
  asio::signal_set stop(context, SIGINT, SIGTERM);
  stop.async_wait([&context](beast::error_code, int) { context.stop(); });
  onListening(acceptor.local_endpoint().port());
  Accept(acceptor, handle);
  context.run();
}
