// The frames' stream: a WebSocket the page opens at /api/frames and keeps open, on which each
// message is a preview request's body and each answer its frame. A request of its own costs the
// browser several milliseconds before the server sees it; a message on an open socket costs
// almost none, and a drag wants a frame every 16 ms.
//
// The opening request carries the run's token in its list of protocols (a page's script cannot
// set other headers on a WebSocket); each message then goes to the editor as a POST to the
// stream's path with the opening request's Host, Origin and token, through the same gate as every
// other request. A JSON answer (a refusal) is sent as text, anything else (a frame) as binary.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "sim/editor/api_message.h"
#include "sim/editor/http_exchange.h"

// The protocol the page names beside its token, and the server names in its answer.
inline constexpr std::string_view kFrameProtocol = "velomark-frames";

// Whether a request asks to open a WebSocket.
bool AsksForStream(const HttpRequest& request);

// The opening request as the editor sees it, the token taken from its protocols.
ApiRequest StreamOpening(const HttpRequest& request);

// The editor's answer to an opening request: 200 when the stream may open, else the refusal to
// send back.
ApiResponse AnswerOpening(const HttpRequest& request, const RequestHandler& handle);

// Answers an opening request the editor allowed and serves the stream until the page closes it,
// the connection fails, a message is larger than kMaxBodyBytes, or the function returned is
// called (which does nothing once the stream has ended). heldWhileOpen is kept for as long as the
// stream lasts: the server's record of it among the open connections.
std::function<void()> ServeStream(boost::asio::ip::tcp::socket socket, HttpRequest opening,
                                  const RequestHandler& handle,
                                  std::shared_ptr<void> heldWhileOpen);
