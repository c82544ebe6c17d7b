/*
 * Exercises the help system's side: the topic stack against a viewer that records each request,
 * the "vadude:" and "vrscript:" links, and the update check. The link tests install a stack and a
 * file opener globally for the fixture's lifetime and point the work folder at a temporary folder.
 * Version strings are compared part by part. The update check fetches its text from a one-thread
 * loopback HTTP server, which counts requests and keeps the last one so the test can see whether
 * and how the address was asked.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/test_support.h"
#include "services/files/work_folder.h"
#include "services/toolbox/help_links.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/version_check.h"

namespace {

// A help viewer that notes what it was asked to show.
struct RecordingViewer : THookHelpSystem {
  // Every request is appended in order, with contexts written as "#" and the number, so a test can
  // compare the whole sequence.
  std::vector<std::string> shown;
  std::string HelpFile() const override { return "/aide/"; }
  void ShowTopic(const std::string& page) override { shown.push_back(page); }
  void ShowContext(int context) override { shown.push_back("#" + std::to_string(context)); }
  void ShowSearch() override { shown.push_back("search"); }
  void ShowContents() override { shown.push_back("contents"); }
  void ShowIndex() override { shown.push_back("index"); }
};

TEST(HelpTopicsTest, StackKeepsTheTopAsCurrentPage) {
  RecordingViewer viewer;
  TkaskF1 stack(&viewer);
  EXPECT_EQ(stack.CurrentHelpTopic, "");
  stack.PushTopic(kMainHelpPage);
  stack.PushTopic("a.htm");
  stack.PushTopic("b.htm");
  // Pushing the same name twice keeps both entries, so one pop still leaves "b.htm" current.
  stack.PushTopic("b.htm");  // the same name twice keeps both
  stack.PopTopic();
  EXPECT_EQ(stack.CurrentHelpTopic, "b.htm");
  stack.PopTopic();
  EXPECT_EQ(stack.CurrentHelpTopic, "a.htm");
  // The one ShowTopic on this stack shows "a.htm", which becomes the first entry in shown.
  stack.ShowTopic();
  stack.PopTopic();
  EXPECT_EQ(stack.CurrentHelpTopic, kMainHelpPage);
  stack.PopTopic();
  EXPECT_EQ(stack.CurrentHelpTopic, "");
  stack.PopTopic();  // nothing on an empty stack
  EXPECT_EQ(stack.Topics.Count(), 0);
  stack.ShowSearch();
  stack.ShowContents();
  stack.ShowIndex();
  EXPECT_EQ(viewer.shown, (std::vector<std::string>{"a.htm", "search", "contents", "index"}));

  // F1 with an empty stack shows the main window's page.
  SetHelpTopics(&stack);
  ShowCurrentHelp();
  // The stack is a local, so it is uninstalled before it goes out of scope.
  SetHelpTopics(nullptr);
  EXPECT_EQ(viewer.shown.back(), kMainHelpPage);

  TkaskF1 blind(nullptr);  // without a viewer nothing is shown, nothing breaks
  blind.PushTopic("x.htm");
  blind.ShowTopic();
  blind.ShowSearch();
  SetHelpTopics(&blind);
  ShowCurrentHelp();
  ShowHelpPage("y.htm");
  ShowHelpContext(3);
  SetHelpTopics(nullptr);
}

struct HelpLinkFixture : ::testing::Test {
  // The work folder is saved before the temporary one replaces it. Two scripts sit in
  // SYSTEM.VRN/SCRIPT, and the decoys one and two levels up exist so a name that escapes would
  // find a file.
  HelpLinkFixture() : stack(&viewer) {
    savedWorkFolder = WorkFolder();
    SetWorkFolder(dir.Path());
    WriteBytes(dir / "SYSTEM.VRN/SCRIPT/demo.chm", "chm");
    WriteBytes(dir / "SYSTEM.VRN/SCRIPT/mon_script-2.1.chm", "chm");
    WriteBytes(dir / "SYSTEM.VRN/secret.chm", "chm");
    WriteBytes(dir / "secret.chm", "chm");
    SetHelpTopics(&stack);
    SetHelpFileOpener(&opener);
  }
  // Undoes the constructor in reverse order.
  ~HelpLinkFixture() override {
    SetHelpFileOpener(nullptr);
    SetHelpTopics(nullptr);
    SetWorkFolder(savedWorkFolder);
  }
  TempDir dir;
  RecordingViewer viewer;
  TkaskF1 stack;
  std::vector<std::string> opened;
  // The opener keeps a reference to opened. opened is declared above it, so it is already built
  // when the opener is initialised.
  struct TRecordingOpener : THelpFileOpener {
    std::vector<std::string>& opened;
    explicit TRecordingOpener(std::vector<std::string>& o) : opened(o) {}
    void OpenHelpFile(const std::string& file) override { opened.push_back(file); }
  } opener{opened};
  std::string savedWorkFolder;
};

TEST_F(HelpLinkFixture, HelpPagesByName) {
  // The prefix and the key are matched without case. CONTENU-PARTAGE goes through the context
  // number 145 rather than a page, and a path after the prefix is shown as given.
  const struct {
    const char* link;
    const char* shown;
  } cases[] = {
      {"vadude:KEY", "html/mots_clefs.htm"},
      {"VADUDE:key", "html/mots_clefs.htm"},
      {"vadude:CSS", "html/feuilles_de_style_css.htm"},
      {"vadude:Search", "html/moteur_de_recherche_site_web.htm"},
      {"vadude:objet-associe", "html/proprietes_de_la_rubrique.htm#OBJET_ASSOCIE"},
      {"vadude:CONTENU-PARTAGE", "#145"},
      {"vadude:html/champ.htm", "html/champ.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    viewer.shown.clear();
    EXPECT_TRUE(HandleHelpLink(c.link));
    EXPECT_EQ(viewer.shown, std::vector<std::string>{c.shown});
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(HelpLinkFixture, ScriptHelpOpensOnlyPlainNamesInTheScriptFolder) {
  // Names holding a path separator, a double dot, a percent escape, a space, an accent or nothing
  // all open nothing, and so does a plain name whose file is absent.
  const struct {
    const char* link;
    const char* opens;  // relative to the work folder; empty: nothing
  } cases[] = {
      {"vrscript:demo", "SYSTEM.VRN/SCRIPT/demo.chm"},
      {"VRSCRIPT:demo", "SYSTEM.VRN/SCRIPT/demo.chm"},
      {"vrscript:mon_script-2.1", "SYSTEM.VRN/SCRIPT/mon_script-2.1.chm"},
      {"vrscript:absent", ""},
      {"vrscript:../secret", ""},
      {"vrscript:../../secret", ""},
      {"vrscript:..", ""},
      {"vrscript:a..b", ""},
      {"vrscript:sub/demo", ""},
      {"vrscript:sub\\demo", ""},
      {"vrscript:/tmp/demo", ""},
      {"vrscript:demo%2F..", ""},
      {"vrscript:dé mo", ""},
      {"vrscript:", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    opened.clear();
    EXPECT_TRUE(HandleHelpLink(c.link)) << "the link is the system's own, opened or not";
    // An empty expected path means nothing may be opened at all.
    if (*c.opens == '\0') {
      EXPECT_TRUE(opened.empty());
    } else {
      EXPECT_EQ(opened, std::vector<std::string>{dir / c.opens});
    }
  }
  EXPECT_TRUE(viewer.shown.empty());
}

TEST_F(HelpLinkFixture, OrdinaryLinksAreLeftToTheBrowser) {
  // Other schemes, including the look-alike "vraide:" and the empty string, are refused so the
  // browser handles them.
  for (const char* link : {"http://example.org/", "file:///tmp/a.htm", "vraide:KEY", "about:blank", ""}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(HandleHelpLink(link));
  }
  // A link that only holds one of the words somewhere is kept from the browser, doing nothing.
  EXPECT_TRUE(HandleHelpLink("http://example.org/?go=vadude:KEY"));
  EXPECT_TRUE(viewer.shown.empty());
  EXPECT_TRUE(opened.empty());
}

TEST(VersionCheckTest, FourNumbersComparedInOrder) {
  const struct {
    const char* published;
    const char* program;
    bool newer;
  } cases[] = {
      {"2.0.0.0", "1.5.0.3", true},
      {"1.5.0.3", "2.0.0.0", false},
      {"7.9.0.35", "7.9.0.34", true},
      {"8.0.0.1", "7.9.0.34", true},
      {"7.10.0.0", "7.9.9.9", true},
      {"7.9.1.0", "7.9.0.99", true},
      {"7.9.0.34", "7.9.0.34", false},
      {"7.9.0.33", "7.9.0.34", false},
      {"7.9", "7.9.0.0", false},
      {"7.9.0.1", "7.9", true},
      {"", "0.0.0.0", false},
      {"abc.1.0.0", "0.0.0.5", true},  // a part that is no number counts 0
      {"1.0.0.0\r\n", "0.9.0.0", true},
      {" 1 . 2 . 3 . 4 ", "1.2.3.3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.published) + " vs " + c.program);
    EXPECT_EQ(IsPublishedVersionNewer(c.published, c.program), c.newer);
  }
}

// A one-thread HTTP server on 127.0.0.1 answering every request with one
// response; it counts the requests it got.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::string response) : response_(std::move(response)) {
    // The address is zeroed, so the port is 0 and the system picks a free one, which getsockname
    // reads back. The serving thread starts last, once the socket is listening.
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    // Shutting the socket down makes a blocked accept fail, so Serve returns and join does not
    // hang.
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_; }
  std::string LastRequest() const { return last_; }

 private:
  void Serve() {
    while (!stop_) {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      // A single recv of up to 4096 bytes, which is enough for the request line and headers the
      // test looks for.
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n > 0) last_.assign(buffer, static_cast<std::size_t>(n));
      // A request counts even when nothing was received.
      ++requests_;
      // MSG_NOSIGNAL keeps a client that already hung up from raising SIGPIPE in the test process.
      send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
      close(client);
    }
  }
  std::string response_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::string last_;
};

std::string HttpResponse(const std::string& status, const std::string& body) {
  // Content-Length and Connection: close let the client know where the body ends.
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

TEST(VersionCheckTest, AsksTheConfiguredAddressOnly) {
  {
    // The body ends with a line break to check that it is trimmed before the comparison.
    LoopbackServer server(HttpResponse("200 OK", "2.0.0.0\r\n"));
    EXPECT_TRUE(CheckForNewVersion(server.Url("/version.txt"), "1.5.0.3"));
    EXPECT_FALSE(CheckForNewVersion(server.Url("/version.txt"), "2.0.0.0"));
    // Two calls, two requests: no answer is cached between them.
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_NE(server.LastRequest().find("GET /version.txt"), std::string::npos);
    EXPECT_NE(server.LastRequest().find("no-cache"), std::string::npos);
    // No address: no request, no newer version.
    EXPECT_FALSE(CheckForNewVersion("", "0.0.0.1"));
    // An address of blanks counts as no address, and the request count stays at 2.
    EXPECT_FALSE(CheckForNewVersion("   ", "0.0.0.1"));
    EXPECT_EQ(server.Requests(), 2);
  }
  {
    LoopbackServer server(HttpResponse("404 Not Found", "9.9.9.9"));
    // The body would be newer, so a false result shows the status is checked.
    EXPECT_FALSE(CheckForNewVersion(server.Url("/version.txt"), "1.0.0.0")) << "an error page is no version";
  }
  {
    // Only the first 1024 bytes are read: a version after them is not seen.
    LoopbackServer server(HttpResponse("200 OK", std::string(1024, ' ') + "9.0.0.0"));
    EXPECT_FALSE(CheckForNewVersion(server.Url("/v"), "1.0.0.0"));
  }
  // Schemes other than HTTP(S) and unreachable servers give false.
  TempDir dir;
  WriteBytes(dir / "version.txt", "9.0.0.0");
  // The file holds a newer version, yet the file scheme is refused. Port 1 on loopback is expected
  // to refuse the connection.
  EXPECT_FALSE(CheckForNewVersion("file://" + dir / "version.txt", "1.0.0.0"));
  EXPECT_FALSE(CheckForNewVersion("http://127.0.0.1:1/version.txt", "1.0.0.0"));
}

}  // namespace
