#include "sim/editor/frame_stream.h"

#include <boost/beast/core.hpp>
// Beast's inflater, which the stream carries though the editor never turns compression on, moves
// a table's pointer before the table as zlib does; GCC's 32-bit build takes that for an access
// out of bounds.
#if defined(__GNUC__) && !defined(__clang__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Warray-bounds"
#endif
#include <boost/beast/websocket.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#  pragma GCC diagnostic pop
#endif

#include <string>
#include <utility>

#include "sim/editor/frame_answer.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// The token among the protocols the page names ("velomark-frames, TOKEN"): the item, blanks
// trimmed, that is not the frames' protocol.
std::string TokenAmongProtocols(std::string_view list) {
  std::string token;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (item != kFrameProtocol) token = std::string(item);
  }
  return token;
}

class FrameStream : public std::enable_shared_from_this<FrameStream> {
 public:
  FrameStream(tcp::socket socket, HttpRequest request, const RequestHandler& handle,
              std::shared_ptr<void> heldWhileOpen)
      : socket_(std::move(socket)),
        request_(std::move(request)),
        opening_(StreamOpening(request_)),
        handle_(handle),
        heldWhileOpen_(std::move(heldWhileOpen)) {}

  void Accept() {
    socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    socket_.set_option(websocket::stream_base::decorator([](websocket::response_type& answer) {
      answer.set(http::field::server, "velomark-sim");
      answer.set(http::field::sec_websocket_protocol,
                 beast::string_view(kFrameProtocol.data(), kFrameProtocol.size()));
    }));
    socket_.read_message_max(kMaxBodyBytes);
    socket_.auto_fragment(false);  // a frame goes out as one message in one piece
    socket_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
      if (!error) self->Read();
    });
  }

  // Whatever it was waiting for ends with an error, and the stream with it.
  void Close() {
    beast::error_code ignored;
    beast::get_lowest_layer(socket_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(socket_).close();
  }

 private:
  void Read() {
    socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, size_t) {
      if (!error) self->Answer();
    });
  }

  void Answer() {
    ApiRequest request = opening_;
    request.method = "POST";
    request.contentType = "application/json";
    request.body = beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    ApiResponse answer = AnswerApiRequest(request, handle_);
    const bool frame = answer.status == 200 && answer.contentType == kFrameContentType;
    if (frame) {
      answer_ = FrameSince(lastFrame_, answer.body);
      lastFrame_ = std::move(answer.body);
    } else {
      answer_ = std::move(answer.body);
    }
    socket_.text(answer.contentType.rfind("application/json", 0) == 0);
    socket_.async_write(boost::asio::buffer(answer_),
                        [self = shared_from_this()](beast::error_code error, size_t) {
                          if (!error) self->Read();
                        });
  }

  websocket::stream<beast::tcp_stream> socket_;
  beast::flat_buffer buffer_;
  HttpRequest request_;  // the opening request, kept until it is answered
  ApiRequest opening_;
  const RequestHandler& handle_;
  std::string answer_;     // kept until written
  std::string lastFrame_;  // whole, for the next frame's kept pieces
  std::shared_ptr<void> heldWhileOpen_;
};

}  // namespace

bool AsksForStream(const HttpRequest& request) { return websocket::is_upgrade(request); }

ApiRequest StreamOpening(const HttpRequest& request) {
  ApiRequest opening = ApiRequestOf(request);
  const auto protocols = request.find(http::field::sec_websocket_protocol);
  if (protocols != request.end()) {
    const beast::string_view list = protocols->value();
    opening.token = TokenAmongProtocols(std::string_view(list.data(), list.size()));
  }
  return opening;
}

ApiResponse AnswerOpening(const HttpRequest& request, const RequestHandler& handle) {
  if (std::optional<ApiResponse> refusal = RefusedRepeatedHeaders(request)) return *refusal;
  return AnswerApiRequest(StreamOpening(request), handle);
}

std::function<void()> ServeStream(tcp::socket socket, HttpRequest opening,
                                  const RequestHandler& handle,
                                  std::shared_ptr<void> heldWhileOpen) {
  const auto served = std::make_shared<FrameStream>(std::move(socket), std::move(opening), handle,
                                                    std::move(heldWhileOpen));
  served->Accept();
  return [weak = std::weak_ptr<FrameStream>(served)] {
    if (const auto stream = weak.lock()) stream->Close();
  };
}
