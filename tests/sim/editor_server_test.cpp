// velomark-sim --edit as a player starts it, met with hostile and malformed requests over a real
// socket: each is refused with a clear answer, and the game folder stays exactly as it was.
#ifndef _WIN32

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sim/sim_tool.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Every file of a folder with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    files[fs::relative(entry.path(), folder).string()] = text.str();
  }
  return files;
}

struct Answer {
  int status = 0;
  std::string text;  // the whole answer, header and body
};

// The editor started in a game folder of the scratch folder, stopped again at the end.
class EditorServerTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    game = MakeGameDir(SettingsFile::Complete());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> arguments = {VELOMARK_SIM_PATH, "--edit", "--game-dir",
                                          game.string(),     "--no-browser", "--port", "0"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&editor_, VELOMARK_SIM_PATH, &actions, nullptr, argv.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    std::string printed;
    const std::regex address("127\\.0\\.0\\.1:([0-9]+)/");
    std::smatch match;
    while (!std::regex_search(printed, match, address)) {
      pollfd wait{output_, POLLIN, 0};
      ASSERT_GT(poll(&wait, 1, 20000), 0) << "the editor printed no address: " << printed;
      char chunk[256];
      const ssize_t got = read(output_, chunk, sizeof chunk);
      ASSERT_GT(got, 0) << "the editor stopped: " << printed;
      printed.append(chunk, static_cast<size_t>(got));
    }
    port = std::stoi(match[1].str());
    const Answer page = Send(Get("/"));
    ASSERT_EQ(page.status, 200);
    const std::regex tokenMeta("name=\"velomark-token\" content=\"([0-9a-f]{32})\"");
    ASSERT_TRUE(std::regex_search(page.text, match, tokenMeta));
    token = match[1].str();
    before = Snapshot(game);
  }

  void TearDown() override {
    if (editor_ > 0) {
      kill(editor_, SIGTERM);
      int status = 0;
      waitpid(editor_, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    if (output_ >= 0) close(output_);
    SimToolTest::TearDown();
  }

  std::string Host() const { return "127.0.0.1:" + std::to_string(port); }

  std::string Get(const std::string& target) const {
    return "GET " + target + " HTTP/1.1\r\nHost: " + Host() + "\r\nConnection: close\r\n\r\n";
  }

  // A POST as the page sends it, with some header lines replaced or left out.
  std::string Post(const std::string& target, const std::string& body,
                   const std::map<std::string, std::string>& changed = {}) const {
    std::map<std::string, std::string> headers = {
        {"Host", Host()},
        {"Origin", "http://" + Host()},
        {"X-Velomark-Token", token},
        {"Content-Type", "application/json"},
        {"Connection", "close"}};
    for (const auto& [name, value] : changed) headers[name] = value;
    std::string request = "POST " + target + " HTTP/1.1\r\n";
    for (const auto& [name, value] : headers) {
      if (!value.empty()) request += name + ": " + value + "\r\n";
    }
    return request + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  Answer Send(const std::string& request) const {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{20, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    Answer answer;
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(connection);
      return answer;
    }
    // The server may answer and close before it has read everything: the rest is not sent.
    for (size_t sent = 0; sent < request.size();) {
      const ssize_t n = send(connection, request.data() + sent, request.size() - sent,
                             MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    char chunk[4096];
    for (ssize_t got; (got = recv(connection, chunk, sizeof chunk, 0)) > 0;) {
      answer.text.append(chunk, static_cast<size_t>(got));
    }
    close(connection);
    if (answer.text.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::stoi(answer.text.substr(9, 3));
    return answer;
  }

  fs::path game;
  int port = 0;
  std::string token;
  std::map<std::string, std::string> before;

 private:
  pid_t editor_ = 0;
  int output_ = -1;
};

struct Hostile {
  std::string what;
  std::string request;
  int status;
  std::string words;  // in the answer
};

TEST_F(EditorServerTest, RefusesHostileRequestsAndChangesNothing) {
  const std::string host = Host();
  const std::string save = R"({"values": {"Money.fX": "1"}, "acceptErrors": true})";
  const std::string otherPort = "127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1);
  const std::vector<Hostile> cases = {
      {"another site's name (DNS rebinding)",
       "GET / HTTP/1.1\r\nHost: attacker.example:" + std::to_string(port) +
           "\r\nConnection: close\r\n\r\n",
       403, "answers only at"},
      {"another port", "GET / HTTP/1.1\r\nHost: " + otherPort + "\r\nConnection: close\r\n\r\n",
       403, "answers only at"},
      {"no Host", "GET / HTTP/1.0\r\n\r\n", 403, "answers only at"},
      {"two Hosts",
       "GET / HTTP/1.1\r\nHost: " + host + "\r\nHost: attacker.example\r\nConnection: "
       "close\r\n\r\n",
       400, "once"},
      {"settings without the token", Get("/api/settings"), 403, "token"},
      {"save from another site", Post("/api/save", save, {{"Origin", "http://attacker.example"}}),
       403, "own page"},
      {"save without an Origin", Post("/api/save", save, {{"Origin", ""}}), 403, "own page"},
      {"save without the token", Post("/api/save", save, {{"X-Velomark-Token", ""}}), 403,
       "token"},
      {"save with a wrong token",
       Post("/api/save", save, {{"X-Velomark-Token", std::string(32, '0')}}), 403, "token"},
      {"save as a form", Post("/api/save", save, {{"Content-Type", "text/plain"}}), 415,
       "application/json"},
      {"broken JSON", Post("/api/save", "{\"values\": "), 400, "JSON object"},
      {"a line break smuggled into a value",
       Post("/api/save", R"({"values": {"Money.fX": "1\n[Components]\nbMoney=false"}, )"
                         R"("acceptErrors": true})"),
       400, "one line"},
      {"an unknown setting", Post("/api/save", R"({"values": {"Money.fWidht": "1"}})"), 400,
       "unknown setting"},
      {"a path as a setting",
       Post("/api/save", R"({"values": {"../../Velomark.ini": "1"}, "acceptErrors": true})"),
       400, "unknown setting"},
      {"a value that is not text", Post("/api/save", R"({"values": {"Money.fX": 1}})"), 400,
       "string"},
      {"a value too long",
       Post("/api/save", R"({"values": {"Money.fX": ")" + std::string(2000, '1') + "\"}}"),
       400, "longer than"},
      {"acceptErrors not a switch",
       Post("/api/save", R"({"values": {}, "acceptErrors": "yes"})"), 400, "acceptErrors"},
      {"a path in the address", Get("/../../SAMPFUNCS/Velomark/Velomark.ini"), 404, "no such"},
      {"an encoded path", Get("/%2e%2e/Velomark.ini"), 404, "no such"},
      {"an unknown request", Post("/api/delete", "{}"), 404, "no such request"},
      {"a method that is not used",
       "PUT / HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n", 405,
       "only GET"},
      {"a body too large",
       Post("/api/preview", "{\"values\": {}, \"pad\": \"" + std::string(300 * 1024, ' ') + "\"}"),
       413, "larger than"},
      {"a header too large",
       "GET / HTTP/1.1\r\nHost: " + host + "\r\nX-Pad: " + std::string(10 * 1024, 'a') +
           "\r\n\r\n",
       431, "larger than"},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400, "not a request"},
      {"a preview of a huge screen",
       Post("/api/preview", R"({"values": {}, "screen": [100000, 100000]})"), 400,
       "screen width"},
      {"a preview with an unknown game key",
       Post("/api/preview", R"({"values": {}, "game": {"helth": 3}})"), 400, "helth"},
  };
  for (const Hostile& c : cases) {
    const Answer answer = Send(c.request);
    EXPECT_EQ(answer.status, c.status) << c.what << "\n" << answer.text.substr(0, 400);
    EXPECT_THAT(answer.text, HasSubstr(c.words)) << c.what;
  }
  EXPECT_EQ(Snapshot(game), before) << "a refused request changed the game folder";
  // The editor still serves its page.
  EXPECT_EQ(Send(Get("/")).status, 200);
}

TEST_F(EditorServerTest, SavesOnlyTheSettingsFileAndItsBackup) {
  const Answer unchanged = Send(Post("/api/save", R"({"values": {"Money.fX": "600"}})"));
  EXPECT_EQ(unchanged.status, 200) << unchanged.text;
  EXPECT_EQ(Snapshot(game), before);

  const Answer broken = Send(Post("/api/save", R"({"values": {"Money.fX": "abc"}})"));
  EXPECT_EQ(broken.status, 422) << broken.text;
  EXPECT_THAT(broken.text, HasSubstr("Money.fX: invalid stof argument"));
  EXPECT_EQ(Snapshot(game), before);

  const Answer saved = Send(Post("/api/save", R"({"values": {"Money.fX": "590"}})"));
  EXPECT_EQ(saved.status, 200) << saved.text;
  std::map<std::string, std::string> after = Snapshot(game);
  const std::string settings = "SAMPFUNCS/Velomark/Velomark.ini";
  EXPECT_EQ(after[settings + ".bak"], before[settings]);
  EXPECT_THAT(after[settings], HasSubstr("fX=590"));
  after.erase(settings + ".bak");
  after[settings] = before[settings];
  EXPECT_EQ(after, before) << "a file besides the settings and their backup changed";
}

TEST_F(EditorServerTest, PreviewShowsTheWidgetsTheModuleDrew) {
  const std::string state = R"("game": {"weaponSlot": 4, "clip": 30, "total": 120, "wanted": 2,
      "rightMouse": true, "money": 500}, "moneyChange": 300, "screen": [1280, 720])";
  const Answer all = Send(Post("/api/preview", R"({"values": {}, )" + state + "}"));
  ASSERT_EQ(all.status, 200) << all.text;
  for (const char* widget : {"RadarBar", "Money", "Ammo", "Crosshair", "Star"}) {
    EXPECT_THAT(all.text, HasSubstr(std::string("\"name\":\"") + widget + "\"")) << widget;
  }
  EXPECT_THAT(all.text, HasSubstr("\"width\":1280"));
  const Answer noStars =
      Send(Post("/api/preview", R"({"values": {"Components.bStar": "false"}, )" + state + "}"));
  ASSERT_EQ(noStars.status, 200) << noStars.text;
  EXPECT_THAT(noStars.text, Not(HasSubstr("\"name\":\"Star\"")));
  EXPECT_THAT(noStars.text, HasSubstr("\"name\":\"Ammo\""));
  EXPECT_EQ(Snapshot(game), before) << "a preview changed the game folder";
}

// The check beside the preview warns of the layout as the module draws it, and names the widgets
// concerned as the preview's boxes do, whatever state the page previews.
TEST_F(EditorServerTest, FlagsTheWidgetsOfTheLayoutsWarnings) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{}", R"("flagged":[])"},
      // The stars meet the ammo's letters; an invisible crosshair.
      {R"({"Star.fY": "100", "Crosshair.iReadyColorA": "0"})",
       R"("flagged":["Ammo","Crosshair","Star"])"},
      {R"({"RadarBar.fX": "600"})", R"("flagged":["RadarBar"])"},
  };
  for (const auto& [values, flagged] : cases) {
    const Answer answer =
        Send(Post("/api/preview", R"({"values": )" + values + R"(, "game": {"wanted": 0}})"));
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_THAT(answer.text, HasSubstr(flagged)) << values;
  }
  const Answer overlap = Send(Post("/api/preview", R"({"values": {"Star.fY": "100"}})"));
  EXPECT_THAT(overlap.text,
              HasSubstr("warning: Star.fY: the row of stars covers part of the ammo"));
  EXPECT_EQ(Snapshot(game), before) << "a preview changed the game folder";
}

class EditorOptionsTest : public SimToolTest {};

TEST_F(EditorOptionsTest, MisusedOptionsAreRefusedBeforeServing) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--edit", "--scenario", "a.json"}, "--edit takes only --game-dir"},
      {{"--edit", "--check"}, "give one of them"},
      {{"--port", "8080"}, "--port goes with --edit"},
      {{"--no-browser"}, "--no-browser goes with --edit"},
      {{"--edit", "--port", "65536"}, "from 0 to 65535"},
      {{"--edit", "--port", "-1"}, "from 0 to 65535"},
      {{"--edit", "--no-browser", "--game-dir", "nowhere"}, "no such game folder"},
  };
  for (const auto& [arguments, words] : cases) {
    const ToolResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 2) << words;
    EXPECT_THAT(result.standardError, HasSubstr(words));
  }
}

}  // namespace

#endif  // _WIN32
