// velomark-sim --edit started as a player starts it, and raw requests to it over a real socket.
#pragma once

#ifndef _WIN32

#  include <sys/types.h>

#  include <filesystem>
#  include <map>
#  include <string>
#  include <vector>

struct Answer {
  int status = 0;
  std::string text;  // the whole answer, header and body

  std::string Body() const;
};

// Every file of a folder with its contents, by path relative to the folder.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);

// Base64 text (as the editor's answers hold files) decoded.
std::string FromBase64(const std::string& text);

class EditorProcess {
 public:
  EditorProcess() = default;
  ~EditorProcess();
  EditorProcess(const EditorProcess&) = delete;
  EditorProcess& operator=(const EditorProcess&) = delete;

  // Starts the editor on the game folder, waits for its address and reads the page's token;
  // false with what it printed in error when it does not get that far. runAs, when given, is the
  // command that starts it as another user (e.g. setpriv ...).
  bool Start(const std::filesystem::path& game, std::string& error,
             const std::vector<std::string>& runAs = {});
  // Stops it with SIGTERM (or signal) and returns its wait status; -1 when it was not running.
  int Stop(int signal = 15);

  pid_t Pid() const { return pid_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
  std::string Get(const std::string& target) const;
  // A GET of the API as the page sends it, with the run's token.
  std::string GetApi(const std::string& target) const;
  // A POST as the page sends it, with some header lines replaced or left out ("").
  std::string Post(const std::string& target, const std::string& body,
                   const std::map<std::string, std::string>& changed = {}) const;
  Answer Send(const std::string& request) const;

  std::vector<std::string> environment;  // NAME=value lines added to the editor's environment
  std::vector<std::string> portOption = {"--port", "0"};  // {}: the game folder's own port
  int port = 0;
  std::string token;
  std::string printed;  // what it printed before its address

 private:
  pid_t pid_ = 0;
  int output_ = -1;
};

#endif  // _WIN32
