// The HTML check the main window's HTML view and the publication run over a
// written page, and the lines its report handler makes.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "common/checkers.h"
#include "publish/tidy/tidy_html.h"
#include "services/files/paths.h"

namespace {

const char* const kXhtmlDocType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

class TidyCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    options = Path("tidy-standard-settings.txt");
    WriteFileAtomic(options, "wrap: 0\n");
  }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  std::string Write(const char* name, const std::string& bytes) const {
    WriteFileAtomic(Path(name), bytes);
    return Path(name);
  }
  bool Tidy(const std::string& file, const std::string& docType, bool utf8, TTidyCounts& counts) {
    lines.clear();
    return TidyHtmlFile(file, docType, utf8, options,
                        [this](int level, int line, int column, const std::string& message) {
                          lines.push_back(TidyReportLine(level, line, column, message));
                        },
                        counts);
  }

  QTemporaryDir dir;
  std::string options;
  std::vector<std::string> lines;
};

TEST(TidyReportLineTest, PositionsKeepEveryDigitAndUnknownLevelsGiveNothing) {
  struct TCase {
    int level, line, column;
    std::string expected;
  };
  const TCase cases[] = {
      {4, 7, 12, "00007:00012 (erreur) m"},
      {1, 123456, 3, "123456:00003 (avertissement) m"},
      {3, 1, 1, "00001:00001 (accessibilit\xE9) m"},
      {6, 2, 2, "00002:00002 (Fatal) m"},
      {7, 1, 1, ""},
      {-1, 1, 1, ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(TidyReportLine(c.level, c.line, c.column, "m"), c.expected) << c.level;
}

TEST_F(TidyCheck, DocTypeIsPutInFrontOrReplacedButAnHtml5OneStays) {
  struct TCase {
    const char* page;
    bool startsWithDocType;  // the given doctype text heads the result
    const char* kept;        // a text the result still holds
  };
  const TCase cases[] = {
      {"<html><head><title>t</title></head><body><p>a</p></body></html>", true, "<p>a</p>"},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
       "<html><head><title>t</title></head><body><p>b</p></body></html>",
       true, "<p>b</p>"},
      {"<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>c "
       "<a href=\"x.dtd\">x.dtd\"></a></p></body></html>",
       false, "<!DOCTYPE html>"},
  };
  for (const TCase& c : cases) {
    const std::string file = Write("page.htm", c.page);
    TTidyCounts counts;
    ASSERT_TRUE(Tidy(file, kXhtmlDocType, true, counts));
    const std::string result = ReadFileBytes(file);
    EXPECT_EQ(result.rfind(kXhtmlDocType, 0) == 0, c.startsWithDocType) << result;
    EXPECT_NE(result.find(c.kept), std::string::npos) << result;
    EXPECT_EQ(result.find("generator"), std::string::npos) << result;
  }
}

// The Html view checks a page without asking for a doctype: an HTML 5 page
// stays HTML 5 on disk, whatever Tidy's XHTML output would declare.
TEST_F(TidyCheck, AnHtml5PageCheckedWithoutADocTypeStaysHtml5) {
  const std::string file =
      Write("page.htm", "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>d</p></body></html>");
  TTidyCounts counts;
  ASSERT_TRUE(Tidy(file, std::string(), true, counts));
  const std::string result = ReadFileBytes(file);
  EXPECT_EQ(result.rfind("<!DOCTYPE html>", 0), 0u) << result;
  EXPECT_EQ(result.find("DTD"), std::string::npos) << result;
  EXPECT_NE(result.find("<p>d</p>"), std::string::npos) << result;
}

TEST_F(TidyCheck, EachPageIsReadInItsOwnEncoding) {
  // "€" and curly quotes: UTF-8 in a web page, 0x80 0x93 0x94 in an HTML Help page.
  // A UTF-8 page keeps them as they are; a Windows-1252 page gets their
  // numeric references (read as Latin-1 they would become &#128; &#147; &#148;).
  struct TCase {
    std::string text;
    bool utf8;
    std::string expected;
  };
  const TCase cases[] = {
      {"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", true, "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
      {"\x80 \x93q\x94", false, "&#8364; &#8220;q&#8221;"},
  };
  for (const TCase& c : cases) {
    const std::string file =
        Write("enc.htm", "<html><head><title>t</title></head><body><p>" + c.text + "</p></body></html>");
    TTidyCounts counts;
    ASSERT_TRUE(Tidy(file, "", c.utf8, counts));
    const std::string result = ReadFileBytes(file);
    EXPECT_NE(result.find("<p>" + c.expected + "</p>"), std::string::npos) << c.utf8 << " " << result;
  }
}

TEST_F(TidyCheck, PagesThatCannotBeCheckedKeepTheirContent) {
  TTidyCounts counts;
  // No page, no option file: the check does not run.
  EXPECT_FALSE(Tidy(Path("absent.htm"), "", true, counts));
  const std::string page = Write("kept.htm", "<p>x");
  const std::string saved = options;
  options = Path("absent-options.txt");
  EXPECT_FALSE(Tidy(page, "", true, counts));
  options = saved;
  EXPECT_EQ(ReadFileBytes(page), "<p>x");
  // An empty page is not replaced by a skeleton document.
  const std::string empty = Write("empty.htm", "\r\n");
  EXPECT_TRUE(Tidy(empty, kXhtmlDocType, true, counts));
  EXPECT_EQ(ReadFileBytes(empty), "\r\n");
}

TEST_F(TidyCheck, CountsEqualThoseOfTheTidyCommand) {
  const QString tidy = QStandardPaths::findExecutable("tidy");
  if (tidy.isEmpty()) VARNEL_CHECKER_MISSING() << "the tidy command is not installed";
  const std::string page =
      "<html><head></head><body><p>un <b>deux</p><foo>z</foo><font color=red>trois</font>"
      "<img src=\"a.png\"><table><tr><td>x</tr></table><blink>b</blink></body></html>";
  const std::string file = Write("counted.htm", page);
  const std::string copy = Write("command.htm", page);
  TTidyCounts counts;
  ASSERT_TRUE(Tidy(file, "", true, counts));
  // The same options, as the command reads them.
  const std::string config = Write("command.cfg",
                                   "wrap: 0\nindent: auto\nindent-spaces: 2\nuppercase-tags: no\n"
                                   "numeric-entities: yes\ndoctype: auto\noutput-xhtml: yes\n"
                                   "force-output: yes\ntidy-mark: no\nchar-encoding: utf8\n");
  QProcess run;
  run.start(tidy, {"-q", "-e", "-config", QString::fromStdString(config), QString::fromStdString(copy)});
  ASSERT_TRUE(run.waitForFinished(60000));
  const QString report = QString::fromUtf8(run.readAllStandardError());
  const auto count = [&report](const char* kind) {
    return static_cast<unsigned>(report.count(QRegularExpression(QString(" - %1: ").arg(kind))));
  };
  EXPECT_GT(counts.Errors, 0U);
  EXPECT_GT(counts.Warnings, 0U);
  EXPECT_EQ(counts.Warnings, count("Warning")) << report.toStdString();
  EXPECT_EQ(counts.Errors, count("Error")) << report.toStdString();
  // Every message reached the report handler as a line of ours.
  EXPECT_GE(lines.size(), static_cast<std::size_t>(counts.Errors + counts.Warnings));
}

}  // namespace
