// A debug publication run over the sample project: its log page in
// "LOG.VRN" holds one section per published topic, stays complete after each
// topic, and is well-formed enough for an independent reader (HTML Tidy).
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "common/checkers.h"
#include "project/object/compile_log.h"
#include "project_fixture.h"
#include "samples/sample_project.h"
#include "services/text/qtext.h"

namespace {

constexpr const char* kEndLog = "<a name=\"endlog\" id=\"endlog\"></a></body></html>";

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

using SampleDebugRun = ProjectFixture;

TEST_F(SampleDebugRun, WritesOneSectionPerTopicInAPageTidyReadsWithoutErrors) {
  const std::string file = MakeSampleProject(projects / kSampleProjectName);
  Open(file);
  project->DebugMode = true;
  project->BeginPublication();
  const std::string page = project->ProjectFolder + "LOG.VRN/" + kSampleProjectName + ".htm";
  const int topics = project->GetPublishedTopicCount();
  ASSERT_GE(topics, 8);
  for (int n = 1; n <= topics; ++n) {
    const std::string title = project->GetPublishedTopicTitle(n);
    SCOPED_TRACE(title);
    project->Log->BeginTopic(title);
    project->Log->AddComponentEntry("Tableau <table> & \"lien\"", 3);
    if (n == 3) project->Log->AddTopicError("Lien vers une rubrique absente : \"Nulle part\"", 1);
    project->Log->EndTopic();
    const std::string text = ReadBytes(page);
    EXPECT_TRUE(text.ends_with(kEndLog)) << "complete after every topic";
    EXPECT_EQ(Occurrences(text, "class=\"topic\""), n);
  }
  project->EndPublication();

  const std::string text = ReadBytes(page);
  EXPECT_EQ(Occurrences(text, "class=\"topic\""), topics);
  EXPECT_EQ(Occurrences(text, kEndLog), 1);
  EXPECT_NE(text.find(project->GetPublishedTopicTitle(3)), std::string::npos);

  const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
  if (tidy.isEmpty()) VARNEL_CHECKER_MISSING() << "HTML Tidy is not installed (scripts/debian-packages.txt)";
  QProcess process;
  // The page is in the store's 8-bit encoding and declares none.
  process.start(tidy, {QStringLiteral("-e"), QStringLiteral("-q"), QStringLiteral("-win1252"), AnsiToQString(page)});
  ASSERT_TRUE(process.waitForFinished(30000));
  const QString report = QString::fromLocal8Bit(process.readAllStandardError());
  // 0: clean, 1: warnings only (the format has no doctype, leaves its final
  // division open and takes titles with blanks as ids), 2: errors.
  EXPECT_LE(process.exitCode(), 1) << report.toStdString();
  EXPECT_FALSE(report.contains(QStringLiteral("Error:"))) << report.toStdString();
}

}  // namespace
