// Sections: the open connections; the page's content policy; a connection (a request read
// within its deadlines, answered, kept alive, or handed on as the frames' stream); making room
// for one more; accepting; serving on the loopback address.
#include "sim/editor/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <csignal>
#include <iostream>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sim/editor/frame_stream.h"
#include "sim/play/sim_error.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// A request's head and an ordinary body (a preview's values).
constexpr size_t kFirstReadBytes = size_t{16} * 1024;

class Connection;

// What every connection of one run of the server shares.
struct ServerRun {
  std::string policy;  // the page's content policy
  std::string token;   // the run's: a request without it may not send a pack-sized body
};
// The open connections, oldest first; the server has one thread, so plain state will do.
std::list<Connection*> connections;

// The page may load only its own files and talk only to this server: its requests, and the
// frames' WebSocket, named with the port (not every browser counts ws: as 'self').
std::string ContentPolicy(uint16_t port) {
  const std::string number = std::to_string(port);
  return "default-src 'self'; img-src 'self' data: blob:; connect-src 'self' ws://127.0.0.1:" +
         number + " ws://localhost:" + number + "; frame-ancestors 'none'";
}

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, const RequestHandler& handle, const ServerRun& run)
      : stream_(std::move(socket)), handle_(handle), run_(run) {
    place_ = connections.insert(connections.end(), this);
    // A new connection's request is read whole at once: read 512 bytes at a time, a POST would
    // take more turns of the loop than a GET sent after it, and be answered after it. The page's
    // first preview would then wait for its settings, which take the editor several times longer.
    buffer_.reserve(kFirstReadBytes);
  }
  ~Connection() { connections.erase(place_); }

  void ReadRequest() {
    parser_.emplace();
    LimitRequest(*parser_);
    waitingSince_ = Clock::now();
    waiting_ = true;
    stream_.expires_after(kHeadDeadline);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->OnHeader(error); });
  }

  void Close() {
    closed_ = true;
    if (closeStream_) {
      closeStream_();
      return;
    }
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  bool Closed() const { return closed_; }
  // Since when it waits for a request; a connection busy with one is not waiting.
  bool Waiting() const { return waiting_ && !closed_; }
  Clock::time_point WaitingSince() const { return waitingSince_; }

 private:
  void OnHeader(beast::error_code error) {
    if (!error) {
      if (const std::optional<ApiResponse> refusal = LimitBody(*parser_, run_.token)) {
        waiting_ = false;
        Send(*refusal, false);
        return;
      }
    }
    if (error || parser_->is_done()) {
      OnRead(error);
      return;
    }
    stream_.expires_after(kTransferDeadline);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code readError, size_t) {
                       self->OnRead(readError);
                     });
  }

  void OnRead(beast::error_code error) {
    waiting_ = false;
    if (closed_) return;
    if (error) {
      // The request line is read by the time a body is too large.
      const size_t limit = BodyLimitOf(parser_->get(), run_.token);
      if (const std::optional<ApiResponse> answer = AnswerUnreadable(error, limit)) {
        Send(*answer, false);
      } else {
        Close();
      }
      return;
    }
    if (AsksForStream(parser_->get())) {
      OpenStream();
      return;
    }
    Send(AnswerRequest(parser_->get(), handle_), parser_->get().keep_alive());
  }

  // The socket goes on as the frames' stream when the editor allows it; this connection stays
  // among the open ones, held by the stream, for as long as the stream lasts.
  void OpenStream() {
    const ApiResponse allowed = AnswerOpening(parser_->get(), handle_);
    if (allowed.status != 200) {
      Send(allowed, false);
      return;
    }
    closeStream_ =
        ServeStream(stream_.release_socket(), parser_->release(), handle_, shared_from_this());
  }

  void Send(const ApiResponse& answer, bool keepAlive) {
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(answer.status), 11);
    response->set(http::field::server, "velomark-sim");
    response->set(http::field::content_type, answer.contentType);
    response->set(http::field::cache_control,
                  answer.immutable ? "max-age=31536000, immutable" : "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    response->set("X-Frame-Options", "DENY");
    response->set("Referrer-Policy", "no-referrer");
    response->set("Content-Security-Policy", run_.policy);
    response->body() = answer.body;
    response->keep_alive(keepAlive);
    response->prepare_payload();
    stream_.expires_after(kTransferDeadline);
    http::async_write(
        stream_, *response,
        [self = shared_from_this(), response, keepAlive](beast::error_code error, size_t) {
          if (!error && keepAlive && !self->closed_) {
            self->ReadRequest();
          } else {
            self->Close();
          }
        });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_{kMaxHeaderBytes + kMaxBodyBytes};
  std::optional<RequestParser> parser_;
  const RequestHandler& handle_;
  const ServerRun& run_;
  std::list<Connection*>::iterator place_;
  std::function<void()> closeStream_;  // once it is the frames' stream
  Clock::time_point waitingSince_;
  bool waiting_ = false;
  bool closed_ = false;
};

// Makes room for one more connection: closes the one that has waited longest for its request,
// or, when none waits, the oldest.
void MakeRoom() {
  int open = 0;
  Connection* victim = nullptr;
  for (Connection* connection : connections) {
    if (connection->Closed()) continue;
    ++open;
    if (victim == nullptr) victim = connection;
    if (connection->Waiting() &&
        (!victim->Waiting() || connection->WaitingSince() < victim->WaitingSince())) {
      victim = connection;
    }
  }
  if (open >= kMaxConnections && victim != nullptr) victim->Close();
}

void Accept(tcp::acceptor& acceptor, const RequestHandler& handle, const ServerRun& run) {
  acceptor.async_accept([&acceptor, &handle, &run](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;
    if (error) {
      // Out of descriptors, say: the waiting connection stays waiting, so trying again at once
      // would fail again at once, for as long as the shortage lasts.
      auto pause = std::make_shared<asio::steady_timer>(acceptor.get_executor(), kAcceptPause);
      pause->async_wait([&acceptor, &handle, &run, pause](beast::error_code waitError) {
        if (!waitError) Accept(acceptor, handle, run);
      });
      return;
    }
    MakeRoom();
    socket.set_option(tcp::no_delay(true), error);  // an answer leaves whole, no Nagle wait
    std::make_shared<Connection>(std::move(socket), handle, run)->ReadRequest();
    Accept(acceptor, handle, run);
  });
}

// Listens on 127.0.0.1:port; false, with why added to refusals, when it cannot.
bool Listen(tcp::acceptor& acceptor, uint16_t port, std::string& refusals) {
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
  if (!error) return true;
  beast::error_code ignored;
  acceptor.close(ignored);
  if (!refusals.empty()) refusals += ", nor on ";
  refusals += "127.0.0.1:" + std::to_string(port) + ": " + error.message();
  return false;
}

}  // namespace

void ServeOnLoopback(const std::vector<uint16_t>& ports, const std::string& token,
                     const std::function<void(uint16_t)>& onListening,
                     const RequestHandler& handle) {
  asio::io_context context(1);
  tcp::acceptor acceptor(context);
  std::string refusals;
  for (const uint16_t port : ports) {
    if (Listen(acceptor, port, refusals)) break;
  }
  if (!acceptor.is_open()) throw SimError("cannot listen on " + refusals);
  asio::signal_set stop(context, SIGINT, SIGTERM);
  stop.async_wait([&context](beast::error_code, int) { context.stop(); });
  const uint16_t listening = acceptor.local_endpoint().port();
  const ServerRun run{ContentPolicy(listening), token};
  onListening(listening);
  Accept(acceptor, handle, run);
  // Every request's failure is answered (http_exchange.h); should anything else in a completion
  // handler throw, the server says so and goes on serving.
  for (;;) {
    try {
      context.run();
      return;
    } catch (const std::exception& failure) {
      std::cerr << "velomark-sim: the editor's server: " << failure.what() << std::endl;
    }
  }
}
