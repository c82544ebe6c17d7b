// The editor HTML of the corpus topics and of the case table, loaded by the
// browser the visual editor runs in: every element with a "vr-" class (or the
// entity id) survives the HTML parser, and every "vr" attribute reads back as
// the value that was written, which is what the editor's reverse conversion
// reads. One page holds all the topics, as a page load is slow.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../display/editor_html_test_support.h"
#include "common/test_support.h"
#include "services/files/file_routines.h"
#include "services/text/qtext.h"
#include "topic/markup/image_topic.h"

namespace {

// What HTML holds: the "vr" values and the "vr-" classes (and the entity id)
// of its start tags, sorted, as the browser may move elements (out of tables,
// out of paragraphs) but must not lose or change them.
struct TMarks {
  std::vector<std::string> Values;
  std::vector<std::string> Classes;
};

// The references the writer puts in attribute values, read back.
std::string Unescaped(std::string text) {
  static const std::pair<const char*, char> references[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
  for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
    for (const auto& [name, c] : references) {
      if (text.compare(at, std::strlen(name), name) == 0) {
        text.replace(at, std::strlen(name), 1, c);
        break;
      }
    }
  }
  return text;
}

// An attribute of a start tag: its value between double quotes, or up to the
// next blank or ">" when unquoted, with the writer's references read back.
bool Attribute(const std::string& tag, const std::string& name, std::string& value) {
  for (std::size_t at = tag.find(name + "="); at != std::string::npos; at = tag.find(name + "=", at + 1)) {
    if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\t')) continue;
    std::size_t start = at + name.size() + 1;
    if (start < tag.size() && tag[start] == '"') {
      const std::size_t end = tag.find('"', start + 1);
      value = Unescaped(tag.substr(start + 1, end - start - 1));
    } else {
      std::size_t end = start;
      while (end < tag.size() && tag[end] != ' ' && tag[end] != '>') ++end;
      value = tag.substr(start, end - start);
    }
    return true;
  }
  return false;
}

TMarks WrittenMarks(const std::string& html) {
  TMarks marks;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (at + 1 >= html.size() || !std::isalpha(static_cast<unsigned char>(html[at + 1]))) continue;
    // A tag ends at the first ">" outside quotes.
    std::size_t end = at + 1;
    bool quoted = false;
    while (end < html.size() && (quoted || html[end] != '>')) {
      if (html[end] == '"') quoted = !quoted;
      ++end;
    }
    const std::string tag = html.substr(at, end - at);
    std::string value;
    if (Attribute(tag, "vr", value)) marks.Values.push_back(value);
    if (Attribute(tag, "class", value)) {
      std::size_t pos = 0;
      while (pos <= value.size()) {
        std::size_t blank = value.find(' ', pos);
        if (blank == std::string::npos) blank = value.size();
        const std::string word = value.substr(pos, blank - pos);
        if (word.starts_with("vr-")) marks.Classes.push_back(word);
        pos = blank + 1;
      }
    }
    if (Attribute(tag, "id", value) && value.starts_with("vr-")) marks.Classes.push_back("#" + value);
  }
  std::sort(marks.Values.begin(), marks.Values.end());
  std::sort(marks.Classes.begin(), marks.Classes.end());
  return marks;
}

std::vector<std::string> Sorted(const QJsonArray& array) {
  std::vector<std::string> list;
  for (const QJsonValue& v : array) list.push_back(QStringToAnsi(v.toString()));
  std::sort(list.begin(), list.end());
  return list;
}

// The entries of `a` that `b` lacks (counting repeats), for the message.
std::string Missing(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> d;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(d));
  std::string text;
  for (const std::string& s : d) text += "  [" + s + "]\n";
  return text;
}

}  // namespace

TEST(EditorHtmlInBrowser, KeepsEveryMarkAndValue) {
  std::vector<std::pair<std::string, std::string>> topics;  // name, HTML
  {
    TEditorHtmlContext context;
    for (const TEditorHtmlCase& c : ReadEditorHtmlCases(TestDataDir() + "topic/editor_html_cases.txt")) {
      TImageTopic topic(&context);
      topics.emplace_back(c.Name, topic.ToEditorHtml(c.Markup));
    }
  }
  const std::string corpus = TestDataDir() + "topic/corpus/";
  for (const TSearchRec& file : FindEntries(corpus, "*.vrt")) {
    TImageTopic topic;
    topics.emplace_back(file.Name, topic.ToEditorHtml(ReadBytes(corpus + file.Name)));
  }
  ASSERT_GT(topics.size(), 40u);

  QString page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body contenteditable=\"true\">";
  for (std::size_t i = 0; i < topics.size(); ++i)
    page += QString("<div id=\"topic-%1\">").arg(i) + AnsiToQString(topics[i].second) + "</div>";
  page += "</body></html>";

  QWebEnginePage browser;
  bool loaded = false;
  QObject::connect(&browser, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
  browser.setHtml(page, QUrl("file:///"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 60000));

  // The vr values and the vr- classes of every element of the page. The
  // topics are compared together: an unbalanced raw tag of one topic may
  // close or open a division of another.
  const QString script = R"(
    (function () {
      var values = [], classes = [];
      document.body.querySelectorAll('*').forEach(function (e) {
        if (e.hasAttribute('vr')) values.push(e.getAttribute('vr'));
        e.classList.forEach(function (c) { if (c.indexOf('vr-') === 0) classes.push(c); });
        if (e.id.indexOf('vr-') === 0) classes.push('#' + e.id);
      });
      return JSON.stringify({values: values, classes: classes});
    })())";
  QString json;
  bool done = false;
  browser.runJavaScript(script, [&](const QVariant& result) {
    json = result.toString();
    done = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));

  TMarks written;
  for (const auto& [name, html] : topics) {
    TMarks one = WrittenMarks(html);
    written.Values.insert(written.Values.end(), one.Values.begin(), one.Values.end());
    written.Classes.insert(written.Classes.end(), one.Classes.begin(), one.Classes.end());
  }
  std::sort(written.Values.begin(), written.Values.end());
  std::sort(written.Classes.begin(), written.Classes.end());
  const QJsonObject read = QJsonDocument::fromJson(json.toUtf8()).object();
  ASSERT_FALSE(read.isEmpty()) << json.toStdString();
  const std::vector<std::string> values = Sorted(read["values"].toArray());
  const std::vector<std::string> classes = Sorted(read["classes"].toArray());
  EXPECT_TRUE(values == written.Values) << "written, not read:\n"
                                        << Missing(written.Values, values) << "read, not written:\n"
                                        << Missing(values, written.Values);
  EXPECT_TRUE(classes == written.Classes) << "written, not read:\n"
                                          << Missing(written.Classes, classes) << "read, not written:\n"
                                          << Missing(classes, written.Classes);
  EXPECT_GT(written.Values.size(), 100u);
}
