#include "tests/sim/editor_process.h"

#ifndef _WIN32

#  include <arpa/inet.h>
#  include <netinet/in.h>
#  include <poll.h>
#  include <signal.h>
#  include <spawn.h>
#  include <sys/socket.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <fstream>
#  include <regex>
#  include <sstream>

extern char** environ;

namespace fs = std::filesystem;

std::string Answer::Body() const {
  // The header ends at the first blank line, e.g. "HTTP/1.1 200 OK\r\n\r\nab" gives "ab"; with no
  // blank line the body is empty.
  const size_t end = text.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : text.substr(end + 4);
}

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders and other entries that are not regular files are skipped.
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Keyed by relative path, so folder/a/b.ini becomes "a/b.ini".
    files[fs::relative(entry.path(), folder).string()] = text.str();
  }
  return files;
}

EditorProcess::~EditorProcess() { Stop(); }

bool EditorProcess::Start(const fs::path& game, std::string& error,
                          const std::vector<std::string>& runAs) {
  printed.clear();
  int pipeEnds[2];
  // A failed pipe returns false with error left unset.
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> arguments = runAs;
  // The runAs words come first, so the editor's path becomes an argument of that command and
  // posix_spawnp looks up runAs[0] on PATH.
  arguments.insert(arguments.end(),
                   {VELOMARK_SIM_PATH, "--edit", "--game-dir", game.string(), "--no-browser"});
  arguments.insert(arguments.end(), portOption.begin(), portOption.end());
  std::vector<char*> argv;
  // argv points into arguments, which must stay alive and unchanged until the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> lines = environment;
  // The added lines come before the inherited ones.
  for (char** line = environ; *line != nullptr; ++line) lines.emplace_back(*line);
  std::vector<char*> envp;
  for (std::string& line : lines) envp.push_back(line.data());
  envp.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read returns 0 once every process holding the other end
  // has closed it.
  close(pipeEnds[1]);
  // Set even when the spawn failed, so Stop still closes the read end.
  output_ = pipeEnds[0];
  if (spawned != 0) {
    pid_ = 0;
    error = "cannot start the editor";
    return false;
  }
  const std::regex address("127\\.0\\.0\\.1:([0-9]+)/");
  std::smatch match;
  // Each wait lasts at most 20 s; a timeout, end of file or read error ends Start with everything
  // printed so far.
  while (!std::regex_search(printed, match, address)) {
    pollfd wait{output_, POLLIN, 0};
    char chunk[256];
    const ssize_t got = poll(&wait, 1, 20000) > 0 ? read(output_, chunk, sizeof chunk) : 0;
    if (got <= 0) {
      error = "the editor printed no address: " + printed;
      return false;
    }
    printed.append(chunk, static_cast<size_t>(got));
  }
  port = std::stoi(match[1].str());
  const Answer page = Send(Get("/"));
  const std::regex tokenMeta("name=\"velomark-token\" content=\"([0-9a-f]{32})\"");
  if (page.status != 200 || !std::regex_search(page.text, match, tokenMeta)) {
    error = "the editor served no page: " + page.text;
    return false;
  }
  token = match[1].str();
  return true;
}

// Blocks in waitpid until the child ends.
int EditorProcess::Stop(int signal) {
  int status = -1;
  if (pid_ > 0) {
    kill(pid_, signal);
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  if (output_ >= 0) close(output_);
  output_ = -1;
  return status;
}

std::string FromBase64(const std::string& text) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const size_t digit = digits.find(c);
    // Decoding stops at the first character outside the alphabet, padding "=" included.
    if (digit == std::string::npos) break;
    bits = (bits << 6) | static_cast<uint32_t>(digit);
    count += 6;
    // Once 8 or more bits are held, the top 8 are emitted: "TWE" gives 12 bits, emitting 'M' and
    // keeping 4, then 10 bits, emitting 'a'.
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

std::string EditorProcess::Get(const std::string& target) const {
  return "GET " + target + " HTTP/1.1\r\nHost: " + Host() + "\r\nConnection: close\r\n\r\n";
}

std::string EditorProcess::GetApi(const std::string& target) const {
  return "GET " + target + " HTTP/1.1\r\nHost: " + Host() + "\r\nX-Velomark-Token: " + token +
         "\r\nConnection: close\r\n\r\n";
}

std::string EditorProcess::Post(const std::string& target, const std::string& body,
                                const std::map<std::string, std::string>& changed) const {
  std::map<std::string, std::string> headers = {{"Host", Host()},
                                                {"Origin", "http://" + Host()},
                                                {"X-Velomark-Token", token},
                                                {"Content-Type", "application/json"},
                                                {"Connection", "close"}};
  // Entries in changed replace the defaults, and an empty value drops that header at the next
  // step.
  for (const auto& [name, value] : changed) headers[name] = value;
  std::string request = "POST " + target + " HTTP/1.1\r\n";
  for (const auto& [name, value] : headers) {
    if (!value.empty()) request += name + ": " + value + "\r\n";
  }
  // Content-Length always follows the other headers and is the body's size in bytes.
  return request + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

Answer EditorProcess::Send(const std::string& request) const {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{20, 0};
  // Each recv waits at most 20 s, so a silent server cannot hang the test.
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  Answer answer;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(connection);
    // A failed connect gives status 0 and empty text.
    return answer;
  }
  // The server may answer and close before it has read everything: the rest is not sent.
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(connection, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  char chunk[4096];
  // Reads until the server closes, which the Connection: close header asks of it.
  for (ssize_t got; (got = recv(connection, chunk, sizeof chunk, 0)) > 0;) {
    answer.text.append(chunk, static_cast<size_t>(got));
  }
  close(connection);
  // Only an answer starting "HTTP/1.1 " gets a status, read from its next three characters; any
  // other keeps 0.
  if (answer.text.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::stoi(answer.text.substr(9, 3));
  return answer;
}

#endif  // _WIN32
