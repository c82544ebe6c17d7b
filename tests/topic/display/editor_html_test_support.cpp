/*
 * Holds the fixed project that the editor-HTML case table is written against, and reads that
 * table. TEditorHtmlContext's constructor fills maps of fields, scripts, pictures, topics and
 * aliases. Its overrides answer the topic's lookups from those maps, so every conversion sees the
 * same values. ReadEditorHtmlCases splits the case file into name, markup and html lines and
 * decodes their escapes with UnescapeCaseText. ChangeBeyondOneLine compares a text as written with
 * the same text as read back, limited to the span where they differ.
 */
#include "editor_html_test_support.h"

#include <gtest/gtest.h>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/text/text_conversions.h"
#include "common/test_support.h"

TEditorHtmlContext::TEditorHtmlContext() {
  // The title value holds <, >, & and double quotes, so the table's expected HTML shows how
  // substituted text is escaped.
  Fields["[#titre]"] = "Titre <court> & \"net\"";
  Scripts["fig.spr"] = "/scripts/fig.spr";
  Scripts["thumbnailimage.spr"] = "/scripts/thumbnailimage.spr";
  Scripts["expand.spr"] = "/scripts/expand.spr";
  Scripts["rollover.spr"] = "/scripts/rollover.spr";
  Scripts["xpbutton.spr"] = "/scripts/xpbutton.spr";
  Scripts["highlight-info.spr"] = "/scripts/highlight-info.spr";
  Scripts["title.spr"] = "/scripts/title.spr";
  // The key is lower case but the path is not. FindScriptFile lower-cases the name it looks up, so
  // "Menu.spr" finds this path with its own casing.
  Scripts["menu.spr"] = "/scripts/Menu.spr";
  Scripts["plan.lst"] = "/scripts/plan.lst";
  Scripts["chart.php"] = "/scripts/Chart.php";
  Pictures["/img/photo.png"] = {200, 100};
  Pictures["/img/vue.png"] = {40, 30};
  Pictures["/scripts/Menu.bmp"] = {16, 16};
  Topics["Sujet"] = "inclus\r\n<<ROJ(:Autre)>>fin";
  Topics["Autre"] = "jamais";
  Aliases["logo"] = "<<FNT(G)>>";
  // "boucle" expands to itself. NestingEnds expects "a<<boucle>>b" to come out as "ab", so the
  // conversion has to stop this loop.
  Aliases["boucle"] = "<<boucle>>";
}

// Only an exact match on the whole text is replaced. Any other text, such as "[#titre] x", comes
// back unchanged.
std::string TEditorHtmlContext::SubstituteFields(std::string_view text) {
  auto it = Fields.find(std::string(text));
  return it == Fields.end() ? std::string(text) : it->second;
}

// Returns a marker holding the markup escaped as an attribute, so the expected HTML shows where a
// preview was asked for and with which text.
std::string TEditorHtmlContext::TopicTextToPreviewHtml(const std::string& markup) {
  return "[apercu:" + EscapeHtmlAttribute(markup) + "]";
}

// A known picture gives its stored size and "web/" plus its bare file name: "/img/photo.png" gives
// "web/photo.png" at 200×100. An unknown one gives zero for both sizes and an empty path.
std::string TEditorHtmlContext::GetWebImagePath(const std::string& path, int& width, int& height) {
  auto it = Pictures.find(path);
  if (it == Pictures.end()) {
    width = height = 0;
    return {};
  }
  width = it->second.first;
  height = it->second.second;
  return "web/" + ExtractFileName(path);
}

// A bare name becomes an /img/ path only when that path is listed: "vue.png" gives "/img/vue.png",
// while "autre.png" comes back as given.
std::string TEditorHtmlContext::ResolvePicture(const std::string& name) {
  return Pictures.count("/img/" + name) > 0 ? "/img/" + name : name;
}

// Splits at the first colon. The text after the colon becomes the parameters; the text before it
// is lower-cased and looked up. "Menu.SPR:a=1" gives "/scripts/Menu.spr" and "a=1". With no colon,
// substr(0, npos) takes the whole argument and the parameters are empty. An unknown name gives an
// empty path.
void TEditorHtmlContext::FindScriptFile(const std::string& argument, std::string& path, std::string& parameters) {
  const std::size_t colon = argument.find(':');
  parameters = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
  auto it = Scripts.find(LowerCase(argument.substr(0, colon)));
  path = it == Scripts.end() ? std::string() : it->second;
}

// Any path the Scripts map points to counts as existing, so those script files need not be on
// disk. Every other path goes to the base context's check.
bool TEditorHtmlContext::FileExists(const std::string& path) {
  for (const auto& [name, file] : Scripts)
    if (file == path) return true;
  return TTestContext::FileExists(path);
}

std::string UnescapeCaseText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text is copied as it is.
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    if (e == 'r') {
      out += '\r';
    } else if (e == 'n') {
      out += '\n';
    } else if (e == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += e;
    }
  }
  return out;
}

std::vector<TEditorHtmlCase> ReadEditorHtmlCases(const std::string& path) {
  std::vector<TEditorHtmlCase> cases;
  const std::string bytes = ReadBytes(path);
  EXPECT_FALSE(bytes.empty()) << path;
  std::size_t pos = 0;
  int number = 0;
  TEditorHtmlCase current;
  // filled records how much of the current case has been read, which enforces the order name,
  // markup, html.
  int filled = 0;  // 1 name, 2 markup, 3 html
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // Dropping the carriage return lets a file with CRLF line ends read the same as one with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("case: ")) {
      EXPECT_EQ(filled, 0) << "line " << number << ": case before the last one is complete";
      current = TEditorHtmlCase();
      current.Line = number;
      current.Name = line.substr(6);
      filled = 1;
    } else if (line.starts_with("markup: ") || line == "markup:") {
      EXPECT_EQ(filled, 1) << "line " << number;
      // A bare "markup:" is 7 characters long, so substr(8) would throw. The size check gives
      // empty markup instead.
      current.Markup = UnescapeCaseText(line.size() > 8 ? line.substr(8) : std::string());
      filled = 2;
    } else if (line.starts_with("html: ") || line == "html:") {
      EXPECT_EQ(filled, 2) << "line " << number;
      current.Html = UnescapeCaseText(line.size() > 6 ? line.substr(6) : std::string());
      // Only the html line adds a case. A case cut short stays unadded and is reported by the
      // check after the loop.
      cases.push_back(current);
      filled = 0;
    } else {
      // These failures are non-fatal: reading goes on and the calling test is marked failed.
      ADD_FAILURE() << "line " << number << " is not part of a case: " << line;
    }
  }
  EXPECT_EQ(filled, 0) << "the last case is incomplete";
  return cases;
}

std::string ChangeBeyondOneLine(const std::string& written, const std::string& read, const std::string& word) {
  const auto printable = [](std::string text) {
    std::string out;
    for (const char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
  };
  if (read.find(word) == std::string::npos) return "the word typed is not there: " + printable(read);
  // head is the length of the common prefix, tail the length of the common suffix. tail is bounded
  // by what remains after head, so the two never overlap.
  std::size_t head = 0;
  while (head < written.size() && head < read.size() && written[head] == read[head]) ++head;
  std::size_t tail = 0;
  while (tail < written.size() - head && tail < read.size() - head &&
         written[written.size() - 1 - tail] == read[read.size() - 1 - tail])
    ++tail;
  // With written "a\r\nb\r\nc" and read "a\r\nbX\r\nc", head is 4 and tail is 3. The changed span
  // of written is then empty and holds no "\r\n", so the result is empty.
  const std::string before = written.substr(head, written.size() - head - tail);
  if (before.find("\r\n") == std::string::npos) return std::string();
  return "more than one line changed:\n  written: " + printable(before) +
         "\n  read:    " + printable(read.substr(head, read.size() - head - tail));
}
