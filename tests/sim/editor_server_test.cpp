// velomark-sim --edit as a player starts it, met with hostile and malformed requests over a real
// socket: each is refused with a clear answer, and the game folder stays exactly as it was.
#ifndef _WIN32

#  include <arpa/inet.h>
#  include <netinet/in.h>
#  include <signal.h>
#  include <sys/socket.h>
#  include <sys/wait.h>
#  include <unistd.h>

#  include <gmock/gmock.h>
#  include <gtest/gtest.h>
#  include <boost/asio/ip/tcp.hpp>
#  include <boost/beast/core.hpp>
#  include <boost/beast/websocket.hpp>
#  include <nlohmann/json.hpp>

#  include <poll.h>

#  include <algorithm>
#  include <chrono>
#  include <cstdlib>
#  include <fstream>
#  include <map>
#  include <memory>
#  include <regex>
#  include <string>
#  include <thread>
#  include <utility>
#  include <vector>

#  include "sim/editor/http_exchange.h"
#  include "sim/editor/http_server.h"
#  include "sim/pack/pack_files.h"
#  include "sim/play/screen_size.h"
#  include "sim/zip/zip_writer.h"
#  include "tests/sim/editor_process.h"
#  include "tests/sim/sim_tool.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The editor started in a game folder of the scratch folder, stopped again at the end: it must
// then end as asked, not have ended on its own.
class EditorServerTest : public SimToolTest {
 protected:
  void SetUp() override {
    SimToolTest::SetUp();
    game = MakeGameDir(SettingsFile::Complete());
    std::string error;
    ASSERT_TRUE(editor.Start(game, error)) << error;
    port = editor.port;
    token = editor.token;
    before = Snapshot(game);
  }

  void TearDown() override {
    const int status = editor.Stop();
    if (status != -1) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    SimToolTest::TearDown();
  }

  std::string Host() const { return editor.Host(); }
  std::string Get(const std::string& target) const { return editor.Get(target); }
  std::string Post(const std::string& target, const std::string& body,
                   const std::map<std::string, std::string>& changed = {}) const {
    return editor.Post(target, body, changed);
  }
  Answer Send(const std::string& request) const { return editor.Send(request); }

  EditorProcess editor;
  fs::path game;
  int port = 0;
  std::string token;
  std::map<std::string, std::string> before;
};

// A plain connection to the editor, nothing sent yet; -1 when it cannot be made.
int ConnectTo(int port) {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(connection);
    return -1;
  }
  return connection;
}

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
  // An opening of the frames' stream as a browser sends it.
  const auto opening = [&](const std::string& origin, const std::string& protocols) {
    return "GET /api/frames HTTP/1.1\r\nHost: " + host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: " +
           origin + "\r\nSec-WebSocket-Protocol: " + protocols + "\r\n\r\n";
  };
  // HUD packs come as the zip's bytes, and only to the one request that takes them.
  const std::map<std::string, std::string> zipBody = {{"Content-Type", "application/zip"}};
  const std::vector<uint8_t> programZip = WriteZip({{"x.asi", {'M', 'Z', 0x90, 0}}});
  const std::string program(programZip.begin(), programZip.end());
  const auto packWith = [&](std::map<std::string, std::string> changed) {
    changed.insert(zipBody.begin(), zipBody.end());
    return Post("/api/pack/try", program, changed);
  };
  std::string oversized = Post("/api/pack/try", "", zipBody);
  oversized.replace(oversized.find("Content-Length: 0"), 17,
                    "Content-Length: " + std::to_string(kPackMaxFileBytes + 1));
  // Whoever lacks the token may not have the editor hold a pack's worth of memory first.
  std::string tokenless = Post("/api/pack/try", "",
                               {{"Content-Type", "application/zip"}, {"X-Velomark-Token", "0123"}});
  tokenless.replace(tokenless.find("Content-Length: 0"), 17,
                    "Content-Length: " + std::to_string(kMaxBodyBytes + 1));
  const std::vector<Hostile> cases = {
      {"a pack without the token", packWith({{"X-Velomark-Token", ""}}), 403, "token"},
      {"a pack-sized body without the token", tokenless, 413,
       "larger than " + std::to_string(kMaxBodyBytes)},
      {"a pack from another site", packWith({{"Origin", "http://attacker.example"}}), 403,
       "own page"},
      {"a pack sent as a form", packWith({{"Content-Type", "text/plain"}}), 415, "application/zip"},
      {"a zip sent to the save", Post("/api/save", program, zipBody), 415, "application/json"},
      {"a pack larger than any HUD", oversized, 413,
       "larger than " + std::to_string(kPackMaxFileBytes)},
      {"a pack holding a program", Post("/api/pack/try", program, zipBody), 422, "x.asi"},
      {"a pack that is no zip", Post("/api/pack/try", "PK\x03\x04 and then nothing", zipBody), 422,
       "nothing was tried"},
      {"a part of a pack that is no part", Post("/api/pack/show", R"({"part": "all"})"), 400,
       R"(\"part\" must be)"},
      {"an install of no pack tried", Post("/api/pack/install", "{}"), 409, "no HUD pack"},
      {"a preview of no pack tried", Post("/api/preview", R"({"values": {}, "stage": "pack"})"),
       409, "no HUD pack"},
      {"a stage that is none", Post("/api/preview", R"({"values": {}, "stage": "../x"})"), 400,
       R"(\"stage\" must be)"},
      {"a shared HUD's name of two lines", Post("/api/pack/share", R"({"name": "a\nb"})"), 400,
       "one line"},
      {"the frames' stream without the token", opening("http://" + host, "velomark-frames"), 403,
       "token"},
      {"the frames' stream with a wrong token",
       opening("http://" + host, "velomark-frames, " + std::string(32, '0')), 403, "token"},
      {"the frames' stream from another site",
       opening("http://attacker.example", "velomark-frames, " + token), 403, "own page"},
      {"another site's name (DNS rebinding)",
       "GET / HTTP/1.1\r\nHost: attacker.example:" + std::to_string(port) +
           "\r\nConnection: close\r\n\r\n",
       403, "answers only at"},
      {"another port", "GET / HTTP/1.1\r\nHost: " + otherPort + "\r\nConnection: close\r\n\r\n",
       403, "answers only at"},
      {"no Host", "GET / HTTP/1.0\r\n\r\n", 403, "answers only at"},
      {"two Hosts",
       "GET / HTTP/1.1\r\nHost: " + host +
           "\r\nHost: attacker.example\r\nConnection: "
           "close\r\n\r\n",
       400, "once"},
      {"settings without the token", Get("/api/settings"), 403, "token"},
      {"save from another site", Post("/api/save", save, {{"Origin", "http://attacker.example"}}),
       403, "own page"},
      {"save without an Origin", Post("/api/save", save, {{"Origin", ""}}), 403, "own page"},
      {"save without the token", Post("/api/save", save, {{"X-Velomark-Token", ""}}), 403, "token"},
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
       Post("/api/save", R"({"values": {"../../Velomark.ini": "1"}, "acceptErrors": true})"), 400,
       "unknown setting"},
      {"a value that is not text", Post("/api/save", R"({"values": {"Money.fX": 1}})"), 400,
       "string"},
      {"a value too long",
       Post("/api/save", R"({"values": {"Money.fX": ")" + std::string(2000, '1') + "\"}}"), 400,
       "longer than"},
      {"a check of an unknown setting", Post("/api/check", R"({"values": {"Money.fWidht": "1"}})"),
       400, "unknown setting"},
      {"a revision that is not text", Post("/api/save", R"({"values": {}, "revision": 7})"), 400,
       "must be a revision the editor gave"},
      {"a revision this editor never gave",
       Post("/api/save", R"({"values": {"Money.fX": "1"}, "revision": "9-00000000000000ff"})"), 400,
       "not one this editor gave"},
      {"an overwrite that is not text",
       Post("/api/save", R"({"values": {"Money.fX": "1"}, "overwrite": ["none"]})"), 400,
       "overwrite"},
      {"a preview from a revision this editor never gave",
       Post("/api/preview", R"({"values": {}, "revision": "none"})"), 400,
       "not one this editor gave"},
      {"acceptErrors not a switch", Post("/api/save", R"({"values": {}, "acceptErrors": "yes"})"),
       400, "acceptErrors"},
      {"a path in the address", Get("/../../SAMPFUNCS/Velomark/Velomark.ini"), 404, "no such"},
      {"an encoded path", Get("/%2e%2e/Velomark.ini"), 404, "no such"},
      {"an unknown request", Post("/api/delete", "{}"), 404, "no such request"},
      {"a method that is not used",
       "PUT / HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n", 405, "only GET"},
      {"a body too large",
       Post("/api/preview", "{\"values\": {}, \"pad\": \"" + std::string(300 * 1024, ' ') + "\"}"),
       413, "larger than"},
      {"a header too large",
       "GET / HTTP/1.1\r\nHost: " + host + "\r\nX-Pad: " + std::string(10 * 1024, 'a') + "\r\n\r\n",
       431, "larger than"},
      {"not HTTP", "HELLO THERE\r\n\r\n", 400, "not a request"},
      {"a preview of a huge screen",
       Post("/api/preview", R"({"values": {}, "screen": [100000, 100000]})"), 400, "screen width"},
      {"a screen one pixel taller than the largest side",
       Post("/api/preview",
            R"({"values": {}, "screen": [640, )" + std::to_string(kMaxScreenSide + 1) + "]}"),
       400, "screen height"},
      {"a preview with an unknown game key",
       Post("/api/preview", R"({"values": {}, "game": {"helth": 3}})"), 400, "helth"},
      // Bytes that are not UTF-8, quoted in the answer's words: escaped, never the end of it.
      {"a stray byte in the path", Get("/caf\xE9"), 404, "caf\\\\xE9"},
      {"a stray byte in an API path", Post("/api/\xFF", "{}"), 404, "api/\\\\xFF"},
      {"a stray byte in Host",
       "GET / HTTP/1.1\r\nHost: 127.0.0.1\xC3:" + std::to_string(port) +
           "\r\nConnection: close\r\n\r\n",
       403, "127.0.0.1\\\\xC3:"},
      {"a stray byte in Origin", Post("/api/save", save, {{"Origin", "http://\x80"}}), 403,
       "http://\\\\x80"},
      {"a stray byte in a setting's name",
       Post("/api/save", "{\"values\": {\"Money.f\xE9\": \"1\"}}"), 400, "JSON object"},
      {"a long Host, cut", Get("/").replace(22, 0, std::string(3000, 'h')), 403, "hhh...\\\""},
      // Nesting the page never sends, refused before a parser recurses into it.
      {"JSON nested 125,000 deep",
       Post("/api/preview", "{\"values\": {}, \"game\": {\"health\": " + std::string(125'000, '[') +
                                std::string(125'000, ']') + "}}"),
       400, "nests deeper than"},
      {"JSON nested deep in a string is only text",
       Post("/api/preview", "{\"values\": {\"Money.fX\": \"" + std::string(900, '[') + "\"}}"), 200,
       "\"pieces\""},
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

// Slow and idle connections (the page's own browser keeps some open; any local program may open
// more, send a byte now and then and reconnect): a normal request is still answered at once.
TEST_F(EditorServerTest, SlowAndIdleConnectionsShutNobodyOut) {
  std::vector<int> slow;
  for (int i = 0; i < 100; ++i) {
    const int connection = ConnectTo(port);
    ASSERT_GE(connection, 0);
    // Half of them idle, half of them half way through a request's header.
    if (i % 2 == 1) {
      const std::string start = "GET / HTTP/1.1\r\nHost: " + Host() + "\r\nX-Slow: ";
      ASSERT_GT(send(connection, start.data(), start.size(), MSG_NOSIGNAL), 0);
    }
    slow.push_back(connection);
  }
  for (const char* target : {"/", "/api/settings"}) {
    const auto start = std::chrono::steady_clock::now();
    std::string request = Get(target);
    request.insert(request.find("\r\n\r\n"), "\r\nX-Velomark-Token: " + token);
    const Answer answer = Send(request);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.status, 200) << target << ": " << answer.text.substr(0, 300);
    EXPECT_LT(took, std::chrono::seconds(1)) << target;
  }
  for (const int connection : slow) close(connection);
}

// The editor answers one request at a time, in the order they came, however many bytes each
// takes: the page's first preview, a POST sent just before its settings, is not kept waiting for
// the settings' check. Read a few hundred bytes at a time, a long request would lose its place
// to a short one that came whole. The editor is held while both come, so it finds both waiting.
TEST_F(EditorServerTest, AnswersALongRequestSentFirstFirst) {
  const std::string requests[] = {Post("/api/preview", R"({"values": {}, "screen": [640, 448]})",
                                       {{"X-Padding", std::string(6000, 'x')}}),
                                  editor.GetApi("/api/settings")};
  ASSERT_EQ(kill(editor.Pid(), SIGSTOP), 0);
  pollfd answers[2] = {};
  bool sent = true;
  for (int i = 0; i < 2; ++i) {
    answers[i] = {ConnectTo(port), POLLIN, 0};
    sent = sent && answers[i].fd >= 0 &&
           send(answers[i].fd, requests[i].data(), requests[i].size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(requests[i].size());
  }
  ASSERT_EQ(kill(editor.Pid(), SIGCONT), 0);
  ASSERT_TRUE(sent);
  ASSERT_GT(poll(answers, 2, 20000), 0) << "no answer";
  EXPECT_TRUE(answers[0].revents & POLLIN) << "the settings were answered before the preview";
  for (const pollfd& answer : answers) close(answer.fd);
}

TEST_F(EditorServerTest, SavesOnlyTheSettingsFileAndItsBackup) {
  const Answer unchanged = Send(Post("/api/save", R"({"values": {"Money.fX": "600"}})"));
  EXPECT_EQ(unchanged.status, 200) << unchanged.text;
  EXPECT_EQ(Snapshot(game), before);

  const Answer broken = Send(Post("/api/save", R"({"values": {"Money.fX": "abc"}})"));
  EXPECT_EQ(broken.status, 422) << broken.text;
  EXPECT_THAT(broken.text, HasSubstr(R"(Money.fX: \"abc\" is not a number)"));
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

// What the module drew beyond the screen's edge comes in the margin the page asks for, and only
// there: with no margin every piece lies on the screen.
TEST_F(EditorServerTest, PreviewShowsWhatLiesInTheMarginAskedFor) {
  const std::string offRight =
      R"({"values": {"RadarBar.fX": "600"}, "screen": [640, 448], "game": {"health": 100})";
  const auto rightmostPiece = [&](const std::string& margin) {
    const Answer answer = Send(Post("/api/preview", offRight + margin + "}"));
    EXPECT_EQ(answer.status, 200) << answer.text.substr(0, 300);
    const std::string body = answer.Body();
    const nlohmann::json head = nlohmann::json::parse(body.substr(0, body.find('\n')));
    int rightmost = 0;
    for (const nlohmann::json& piece : head.at("pieces")) {
      rightmost = std::max(rightmost, piece.at("x").get<int>() + piece.at("width").get<int>());
    }
    return rightmost;
  };
  EXPECT_EQ(rightmostPiece(""), 640);
  EXPECT_GT(rightmostPiece(R"(, "margin": [200, 100])"), 640);
  EXPECT_LE(rightmostPiece(R"(, "margin": [20, 10])"), 660);
  const std::string tooWide = R"(, "margin": [)" + std::to_string(kMaxScreenSide + 1) + ", 0]";
  for (const std::string& margin :
       {std::string(R"(, "margin": [-1, 0])"), std::string(R"(, "margin": [0])"), tooWide,
        std::string(R"(, "margin": "wide")")}) {
    const Answer refused = Send(Post("/api/preview", offRight + margin + "}"));
    EXPECT_EQ(refused.status, 400) << margin;
    EXPECT_THAT(refused.text, HasSubstr("margin")) << margin;
  }
}

// One largest screen side for the whole tool: the editor previews the side that --screen and
// scenarios take (kMaxScreenSide), and its page's size fields are filled in with it.
TEST_F(EditorServerTest, PreviewsTheLargestScreenSideTheCommandLineTakes) {
  const std::string side = std::to_string(kMaxScreenSide);
  const Answer wide = Send(Post("/api/preview", R"({"values": {}, "screen": [)" + side + ", 16]}"));
  ASSERT_EQ(wide.status, 200) << wide.text.substr(0, 400);
  EXPECT_THAT(wide.text, HasSubstr("\"width\":" + side));
  const Answer page = Send(Get("/"));
  EXPECT_THAT(page.text,
              HasSubstr(R"(id="screen-width" type="number" min="1" max=")" + side + "\""));
  EXPECT_THAT(page.text, Not(HasSubstr("@MAX_SCREEN_SIDE@")));
}

// The page is modules, each asked for at once by a link the server writes for every module it
// holds; a module served as anything but JavaScript would not run at all. The modules and the
// style are kept by the browser for good under an address that is the page's own (another build
// serves them under another), the page itself, which holds the run's token, never.
TEST_F(EditorServerTest, PagePreloadsEveryModuleItServes) {
  const Answer page = Send(Get("/"));
  ASSERT_EQ(page.status, 200);
  EXPECT_THAT(page.text, Not(HasSubstr("@MODULE_PRELOADS@")));
  EXPECT_THAT(page.text, Not(HasSubstr("@FILES@")));
  EXPECT_THAT(page.text, HasSubstr("Cache-Control: no-store"));
  const std::string script = R"(<script type="module" src=")";
  const size_t scriptAt = page.text.find(script);
  ASSERT_NE(scriptAt, std::string::npos) << page.text;
  const std::string entry =
      page.text.substr(scriptAt + script.size(),
                       page.text.find('"', scriptAt + script.size()) - scriptAt - script.size());
  ASSERT_TRUE(entry.starts_with("/files-") && entry.ends_with("/editor.js")) << entry;
  const std::string files = entry.substr(0, entry.size() - std::string("/editor.js").size());
  const std::string link = R"(<link rel="modulepreload" href=")";
  int modules = 0;
  for (size_t at = page.text.find(link); at != std::string::npos;
       at = page.text.find(link, at + 1)) {
    const size_t from = at + link.size();
    const std::string path = page.text.substr(from, page.text.find('"', from) - from);
    const Answer module = Send(Get(path));
    EXPECT_EQ(module.status, 200) << path;
    EXPECT_THAT(module.text, HasSubstr("Content-Type: text/javascript")) << path;
    EXPECT_THAT(module.text, HasSubstr("Cache-Control: max-age=31536000, immutable")) << path;
    ++modules;
  }
  EXPECT_GE(modules, 2) << page.text;
  EXPECT_THAT(page.text, HasSubstr(link + files + "/state.js\">"));
  // The same file at its plain address, as a page of an older run may ask, is not kept.
  EXPECT_THAT(Send(Get("/state.js")).text, HasSubstr("Cache-Control: no-store"));
  EXPECT_EQ(Send(Get("/files-0123456789abcdef/state.js")).status, 404);
  // The page comes with its first preview drawn, and the style sheet with the stage's first
  // layout: nothing is left for the page's modules to fill in before the HUD shows.
  EXPECT_THAT(page.text, HasSubstr(R"(<svg id="first-frame")"));
  EXPECT_THAT(page.text, HasSubstr(R"(href="data:image/png;base64,iVBORw0KGgo)"));
  const Answer sheet = Send(Get(files + "/editor.css"));
  EXPECT_EQ(sheet.status, 200);
  for (const std::string& text : {page.text, sheet.text}) {
    EXPECT_FALSE(std::regex_search(text, std::regex("@[A-Z_]+@"))) << text.substr(0, 2000);
  }
}

// The check of the edited values warns of the layout as the module draws it, and names the
// widgets concerned as the preview's boxes do. It is asked for apart from the preview, and a
// preview in between, of other values and another game state, does not change what it checks.
TEST_F(EditorServerTest, FlagsTheWidgetsOfTheLayoutsWarnings) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{}", R"("flagged":[])"},
      // The stars meet the ammo's letters; an invisible crosshair.
      {R"({"Star.fY": "100", "Crosshair.iReadyColorA": "0"})",
       R"("flagged":["Ammo","Crosshair","Star"])"},
      {R"({"RadarBar.fX": "600"})", R"("flagged":["RadarBar"])"},
  };
  for (const auto& [values, flagged] : cases) {
    ASSERT_EQ(Send(Post("/api/preview", R"({"values": {"Money.fX": "0"}, "game": {"wanted": 0}})"))
                  .status,
              200);
    const Answer answer = Send(Post("/api/check", R"({"values": )" + values + "}"));
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_THAT(answer.text, HasSubstr(flagged)) << values;
  }
  const Answer overlap = Send(Post("/api/check", R"({"values": {"Star.fY": "100"}})"));
  EXPECT_THAT(overlap.text,
              HasSubstr("warning: Star.fY: the row of stars covers part of the ammo"));
  EXPECT_EQ(Snapshot(game), before) << "a preview changed the game folder";
}

// The check's problems come as data: the page places each beside the key it names and tells
// errors from warnings without reading the words. A colour's channel is named as its own key; a
// problem of no key names none.
TEST_F(EditorServerTest, CheckNamesEachProblemsKeyAndKind) {
  struct Case {
    std::string values;
    std::string key;
    bool warning;
    std::string words;
  };
  const std::vector<Case> cases = {
      {R"({"Money.fX": "abc"})", "Money.fX", false, "\"abc\" is not a number"},
      {R"({"Star.fY": "100"})", "Star.fY", true, "covers part of the ammo"},
      {R"({"Star.iFullColorR": "300"})", "Star.iFullColorR", true, "outside 0 to 255"},
      {R"({"Components.bMoney": "yes"})", "Components.bMoney", true, "only \"true\""},
  };
  for (const Case& c : cases) {
    const Answer answer = Send(Post("/api/check", R"({"values": )" + c.values + "}"));
    ASSERT_EQ(answer.status, 200) << answer.text;
    const nlohmann::json problems = nlohmann::json::parse(answer.Body()).at("problems");
    ASSERT_EQ(problems.size(), 1u) << c.values << ": " << problems.dump();
    EXPECT_EQ(problems[0].at("key"), c.key) << c.values;
    EXPECT_EQ(problems[0].at("warning"), c.warning) << c.values;
    EXPECT_THAT(problems[0].at("text").get<std::string>(), HasSubstr(c.words)) << c.values;
  }
  // A line the plug-in never reads is about no key the page has a control for.
  std::ofstream(game / "SAMPFUNCS/Velomark/Velomark.ini", std::ios::app | std::ios::binary)
      << "[Extra]\r\nfX=1\r\n";
  ASSERT_EQ(Send(Post("/api/reload", "{}")).status, 200);
  const Answer stray = Send(Post("/api/check", R"({"values": {}})"));
  const nlohmann::json problems = nlohmann::json::parse(stray.Body()).at("problems");
  ASSERT_EQ(problems.size(), 1u) << problems.dump();
  EXPECT_EQ(problems[0].at("key"), "");
  EXPECT_EQ(problems[0].at("warning"), true);
}

// A frame of the stream made whole again as the page makes it: each piece marked kept takes the
// pixels of the piece at its place and size in the whole frame before. The head as JSON, then
// the pixels.
std::pair<nlohmann::json, std::string> WholeFrame(const std::string& before,
                                                  const std::string& sent) {
  const auto split = [](const std::string& frame) {
    const size_t end = frame.find('\n');
    return std::pair(nlohmann::json::parse(frame.substr(0, end)), frame.substr(end + 1));
  };
  const auto bytes = [](const nlohmann::json& piece) {
    return piece.at("width").get<size_t>() * piece.at("height").get<size_t>() * 4;
  };
  const auto [oldHead, oldPixels] = split(before);
  auto [head, pixels] = split(sent);
  std::string whole;
  size_t at = 0;
  for (nlohmann::json& piece : head.at("pieces")) {
    if (!piece.value("kept", false)) {
      whole += pixels.substr(at, bytes(piece));
      at += bytes(piece);
      continue;
    }
    piece.erase("kept");
    size_t oldAt = 0;
    bool found = false;
    for (const nlohmann::json& old : oldHead.at("pieces")) {
      if (old == piece) {
        whole += oldPixels.substr(oldAt, bytes(old));
        found = true;
        break;
      }
      oldAt += bytes(old);
    }
    EXPECT_TRUE(found) << "kept, but not in the frame before: " << piece.dump();
  }
  EXPECT_EQ(at, pixels.size()) << "pixels beyond the pieces sent";
  head["pixelBytes"] = whole.size();
  return {head, whole};
}

std::pair<nlohmann::json, std::string> WholeFrame(const std::string& frame) {
  return WholeFrame(frame, frame);
}

// The frames' stream, opened as the page opens it, answers each message as POST /api/preview
// answers the same body, but for the pieces the frame it sent before held alike, which it marks
// kept and sends no pixels of; it stays open after a refusal (sent as text), and is closed by a
// message larger than a request may be.
TEST_F(EditorServerTest, FramesStreamAnswersAsThePreviewRequestDoes) {
  namespace beast = boost::beast;
  namespace websocket = beast::websocket;
  using tcp = boost::asio::ip::tcp;
  std::string body = R"({"values": {"Money.fX": "500"}, "screen": [1280, 720],
      "game": {"wanted": 3, "weaponSlot": 4, "clip": 7}, "moneyChange": 300})";
  const Answer byPost = Send(Post("/api/preview", body));
  ASSERT_EQ(byPost.status, 200) << byPost.text.substr(0, 400);

  boost::asio::io_context context;
  websocket::stream<tcp::socket> stream(context);
  stream.next_layer().connect(
      tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<uint16_t>(port)));
  stream.set_option(websocket::stream_base::decorator([&](websocket::request_type& request) {
    request.set(beast::http::field::origin, "http://" + Host());
    request.set(beast::http::field::sec_websocket_protocol, "velomark-frames, " + token);
  }));
  websocket::response_type opened;
  stream.handshake(opened, Host(), "/api/frames");
  EXPECT_EQ(opened[beast::http::field::sec_websocket_protocol], "velomark-frames");

  const auto exchange = [&](const std::string& message) {
    stream.write(boost::asio::buffer(message));
    beast::flat_buffer answer;
    stream.read(answer);
    return beast::buffers_to_string(answer.data());
  };
  EXPECT_EQ(exchange(body), byPost.Body()) << "the first frame, whole";
  EXPECT_TRUE(stream.got_binary());
  const std::string again = exchange(body);
  EXPECT_TRUE(stream.got_binary());
  EXPECT_EQ(WholeFrame(byPost.Body(), again), WholeFrame(byPost.Body()));
  EXPECT_EQ(nlohmann::json::parse(again.substr(0, again.find('\n'))).at("pixelBytes"), 0)
      << "the same frame again, its pixels sent again";
  EXPECT_THAT(exchange(R"({"values": {"Money.fWidht": "1"}})"), HasSubstr("unknown setting"));
  EXPECT_TRUE(stream.got_text());
  EXPECT_EQ(WholeFrame(byPost.Body(), exchange(body)), WholeFrame(byPost.Body()))
      << "after a refusal";

  // The radar bar moved, then coloured anew where it stands: its piece alone is sent, the
  // others kept.
  std::string previous = byPost.Body();
  for (const char* change : {R"("RadarBar.fX": "70", )", R"("RadarBar.iHealthColorG": "90", )"}) {
    SCOPED_TRACE(change);
    std::string changed = body;
    changed.replace(changed.find("\"Money.fX\""), 0, change);
    const Answer changedByPost = Send(Post("/api/preview", changed));
    ASSERT_EQ(changedByPost.status, 200) << changedByPost.text.substr(0, 400);
    const std::string sent = exchange(changed);
    EXPECT_EQ(WholeFrame(previous, sent), WholeFrame(changedByPost.Body()));
    const nlohmann::json head = nlohmann::json::parse(sent.substr(0, sent.find('\n')));
    size_t sentPieces = 0;
    for (const nlohmann::json& piece : head.at("pieces")) sentPieces += !piece.value("kept", false);
    EXPECT_EQ(sentPieces, 1u) << head.dump();
    EXPECT_GT(head.at("pieces").size(), 1u) << head.dump();
    previous = changedByPost.Body();
    body = changed;
  }

  beast::error_code error;
  stream.write(boost::asio::buffer(std::string(300 * 1024, ' ')), error);
  beast::flat_buffer rest;
  if (!error) stream.read(rest, error);
  EXPECT_TRUE(error) << "the stream went on after a message too large";
  EXPECT_EQ(Send(Get("/")).status, 200) << "the editor no longer answers";
  EXPECT_EQ(Snapshot(game), before) << "the stream changed the game folder";
}

// Streams past the limit close the oldest streams, as other connections do; a plain request is
// still answered.
TEST_F(EditorServerTest, FrameStreamsCountTowardTheConnectionLimit) {
  namespace beast = boost::beast;
  namespace websocket = beast::websocket;
  using tcp = boost::asio::ip::tcp;
  boost::asio::io_context context;
  std::vector<std::unique_ptr<websocket::stream<tcp::socket>>> streams;
  constexpr int kStreams = kMaxConnections + 4;
  for (int i = 0; i < kStreams; ++i) {
    auto& stream = streams.emplace_back(std::make_unique<websocket::stream<tcp::socket>>(context));
    stream->next_layer().connect(
        tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<uint16_t>(port)));
    stream->set_option(websocket::stream_base::decorator([&](websocket::request_type& request) {
      request.set(beast::http::field::origin, "http://" + Host());
      request.set(beast::http::field::sec_websocket_protocol, "velomark-frames, " + token);
    }));
    ASSERT_NO_THROW(stream->handshake(Host(), "/api/frames")) << "stream " << i;
  }
  EXPECT_EQ(Send(Get("/")).status, 200);
  // The server has taken the request's connection, and made room for it, before answering it:
  // every stream it closed reads as closed by now.
  std::vector<pollfd> ends;
  for (const auto& stream : streams)
    ends.push_back({stream->next_layer().native_handle(), POLLIN, 0});
  ASSERT_GE(poll(ends.data(), ends.size(), 0), 0);
  std::vector<int> closed;
  for (int i = 0; i < kStreams; ++i) {
    if (ends[static_cast<size_t>(i)].revents != 0) closed.push_back(i);
  }
  // kStreams streams and the request in kMaxConnections places: the oldest streams made way.
  std::vector<int> oldest;
  for (int i = 0; i < kStreams + 1 - kMaxConnections; ++i) oldest.push_back(i);
  EXPECT_EQ(closed, oldest);
}

// With no descriptor left for a new connection, the server tries again after a pause, not at
// once: strace counts its tries while a queue of connections it cannot take waits.
TEST_F(EditorServerTest, PausesWhenNoConnectionCanBeTaken) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const fs::path log = scratch / "accepts.txt";
  EditorProcess starved;
  std::string error;
  ASSERT_TRUE(starved.Start(game, error,
                            {"strace", "-f", "-qq", "-o", log.string(), "-e",
                             "trace=accept,accept4", "prlimit", "--nofile=32:32"}))
      << error;
  std::vector<int> idle;  // more than its descriptors: the rest wait in the queue
  for (int i = 0; i < 40; ++i) idle.push_back(ConnectTo(starved.port));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // The editor is strace's child: stopped first, so that strace follows it out.
  std::ifstream children("/proc/" + std::to_string(starved.Pid()) + "/task/" +
                         std::to_string(starved.Pid()) + "/children");
  pid_t child = 0;
  if (children >> child) kill(child, SIGTERM);
  starved.Stop();
  for (const int connection : idle) close(connection);
  std::ifstream calls(log);
  int failed = 0;
  for (std::string line; std::getline(calls, line);) {
    if (line.find("EMFILE") != std::string::npos) ++failed;
  }
  EXPECT_GT(failed, 0) << "no connection was refused for want of descriptors: nothing tested";
  // A second at one try per pause is about ten tries; trying at once makes thousands.
  const int most = 3 * static_cast<int>(std::chrono::seconds(1) / kAcceptPause);
  EXPECT_LE(failed, most) << "the server tried again without a pause";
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
