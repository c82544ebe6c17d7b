// Topics whose collapsible sections are published as pages and as the single
// page: on the single page each section keeps an id of its own and its
// click handler, whatever topic it comes from.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_command.h"
#include "publish/objects/object_renderers.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "tests/platform/external_check.h"
#include "tests/project/object/project_fixture.h"
#include "tests/publish/pages/files_under.h"
#include "tests/publish/pages/program_renderers.h"

namespace fs = std::filesystem;

namespace single_page_objects_test {

// Counts matches that do not overlap, since each search resumes just past the previous match. For
// example, "aaaa" holds "aa" twice, not three times.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class SinglePageObjects : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    renderers = std::make_unique<TProgramRenderers>();
    RegisterObjectRenderers();
    // The store's folder is created before the topic store is opened at this base path.
    const std::string base = projects / "Sections/Sections";
    ForceFolder(projects / "Sections");
    ASSERT_TRUE(OpenTopicStore(base));
    // Each topic holds one collapsible section. The bodies "Corps un" and "Corps deux" are what
    // the test searches for later to tell the pages apart.
    const std::pair<const char*, const char*> topics[] = {
        {"Premier", "<<DIV(Un,,0;|)>>Corps un<<DIV(END)>>\r\n"},
        {"Second", "<<DIV(Deux,,1;|)>>Corps deux<<DIV(END)>>\r\n"},
    };
    for (const auto& [title, text] : topics) {
      TStringList lines;
      lines.SetText(text);
      TNewTopic t;
      t.Lines = &lines;
      // AddTopic must return a positive value; on failure the title names the topic that failed.
      ASSERT_GT(AddTopic(title, 1, title, t), 0) << title;
    }
    // The store is closed before the project is opened from its .tbx file.
    CloseProjectStore();
    const std::string file = AnsiPath(FsPath(base + ".tbx"));
    folder = ExtractFilePath(file);
    Open(file);
    // The project name is the ini section where the publishing options below are written.
    section = project->GetProjectName();
    TIniFile32& ini = *GetAppIni();
    for (const char* key : {"HTML auto-test", "OpenDoc", "HHW_RUN", "H_RUN", "tidy", "Pdf_Run"})
      ini.WriteBool(section, key, false);
    ini.WriteInteger(section, "doctype", 3);
  }
  void TearDown() override {
    // The renderers are released before the base fixture tears down, the reverse of SetUp's order.
    renderers.reset();
    ProjectFixture::TearDown();
  }

  std::unique_ptr<TProgramRenderers> renderers;
  std::string folder, section;
};

TEST_F(SinglePageObjects, EachSectionOfTheSinglePageHasItsOwnIdAndHandler) {
  GetAppIni()->WriteBool(section, "HTML multiples", true);
  // The output folder is cleared so that pages from an earlier run cannot match the searches.
  fs::remove_all(folder + "HTML");
  PublishProject(1, otWeb, 0);
  std::string page, scripts;
  // The last .htm file holding both bodies is kept. If there is none, page stays empty and the
  // assert below stops the test.
  for (const std::string& file : FilesUnder(folder + "HTML/", {".htm"})) {
    const std::string text = ReadFileBytes(file);
    if (text.find("Corps un") != std::string::npos && text.find("Corps deux") != std::string::npos) page = text;
  }
  ASSERT_FALSE(page.empty()) << "no page holds both topics";
  // The second topic's section must become section2 rather than repeat section1.
  EXPECT_EQ(Occurrences(page, "id=\"section1\""), 1) << page;
  EXPECT_EQ(Occurrences(page, "id=\"section2\""), 1) << page;
  EXPECT_EQ(Occurrences(page, "id=\"expand2\""), 1) << page;
  // The scripts are joined so each handler is found whichever .js file holds it.
  for (const std::string& file : FilesUnder(folder + "HTML/", {".js"})) scripts += ReadFileBytes(file);
  EXPECT_NE(scripts.find("doExpand('section1', 'section1_icon')"), std::string::npos) << scripts;
  EXPECT_NE(scripts.find("doExpand('section2', 'section2_icon')"), std::string::npos) << scripts;
  // Pages of their own start each at 1.
  GetAppIni()->WriteBool(section, "HTML multiples", false);
  fs::remove_all(folder + "HTML");
  PublishProject(1, otWeb, 0);
  int pages = 0;
  for (const std::string& file : FilesUnder(folder + "HTML/", {".htm"})) {
    const std::string text = ReadFileBytes(file);
    // The test "Corps " matches either body, so only topic pages are counted and checked.
    if (text.find("Corps ") == std::string::npos) continue;
    ++pages;
    EXPECT_EQ(Occurrences(text, "id=\"section1\""), 1) << file;
    EXPECT_EQ(text.find("id=\"section2\""), std::string::npos) << file;
  }
  // One page per topic, each numbering its own section from 1.
  EXPECT_EQ(pages, 2);
}

}  // namespace single_page_objects_test
