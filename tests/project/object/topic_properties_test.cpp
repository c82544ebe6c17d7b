// The per-topic properties file of an open project: object properties by
// record number, see-also links with their reciprocal entries, context
// numbers, associated objects, and the copy that protects the file during a
// publication run.
#include <gtest/gtest.h>

#include "project_fixture.h"
#include "services/files/paths.h"
#include "services/toolbox/object_properties.h"

namespace {

class TopicProperties : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeProject("Aide", {{"A", "a"}, {"B", "b"}, {"C", "c"}});
    bro = ChangeFileExt(file, ".BRO");
    Open(file);
  }
  // The file as another reader sees it.
  std::string OnDisk(const std::string& section, const std::string& key) {
    TIniFile32 other(bro);
    return other.ReadString(section, key, "<absent>");
  }
  std::string Section(const std::string& title) { return "voiraussi." + project->GetTopicId(title); }
  std::string file, bro;
};

TEST_F(TopicProperties, ObjectPropertiesGoToTheTopicsRecordSection) {
  WriteObjectProperty("B", "_TITLE_", "Titre de B");
  WriteObjectProperty("", "_LANG_", "fr");
  EXPECT_EQ(OnDisk("objets." + project->GetTopicId("B"), "_TITLE_"), "Titre de B");
  EXPECT_EQ(OnDisk("objets.", "_LANG_"), "fr");
  EXPECT_EQ(ReadObjectProperty("C", "_LANG_"), "fr");
  WriteObjectProperty("Inconnue", "_TITLE_", "x");
  EXPECT_EQ(OnDisk("objets.-1", "_TITLE_"), "<absent>");
  // The cache goes with the project's caches.
  EXPECT_GT(project->PropertyCache->Count(), 0);
  project->ClearTopicCaches();
  EXPECT_EQ(project->PropertyCache->Count(), 0);
  // Reopened: the same file.
  project->CloseProject();
  Open(file);
  EXPECT_EQ(ReadObjectProperty("B", "_TITLE_"), "Titre de B");
}

TEST_F(TopicProperties, SeeAlsoLinksAndTheirReciprocalEntries) {
  project->CurrentTopic = "A";
  project->SetSeeAlsoLinks("B\r\nurl:Site@http://exemple.fr\r\n");
  EXPECT_EQ(project->GetSeeAlsoLinks(), "B\r\nurl:Site@http://exemple.fr\r\n");
  EXPECT_EQ(OnDisk(Section("B"), "v0"), "A");
  project->SetSeeAlsoLinks("B\r\nurl:Site@http://exemple.fr\r\n");
  EXPECT_EQ(OnDisk(Section("B"), "v1"), "<absent>");
  TIniFile32 other(bro);
  TStringList sections;
  other.ReadSections(sections);
  // The topic header gives the topics shown their context number ("MAPID");
  // the links themselves write only the sections of A and B.
  if (const int numbers = sections.IndexOf("MAPID"); numbers >= 0) sections.Delete(numbers);
  sections.Sort();
  EXPECT_EQ(sections.Text(), Section("A") + "\r\n" + Section("B") + "\r\n");

  project->AddSeeAlsoLink("B", "C");
  project->AddSeeAlsoLink("B", "c");  // already there
  EXPECT_EQ(OnDisk(Section("B"), "v1"), "C");
  EXPECT_EQ(OnDisk(Section("B"), "v2"), "<absent>");
  EXPECT_EQ(OnDisk(Section("C"), "v0"), "B");
  project->AddSeeAlsoLink("", "C");  // the topic on show
  EXPECT_EQ(OnDisk(Section("A"), "v2"), "C");

  // Removing the middle one renumbers the rest.
  project->RemoveSeeAlsoLink("A", "URL:site@http://exemple.fr");
  EXPECT_EQ(OnDisk(Section("A"), "v0"), "B");
  EXPECT_EQ(OnDisk(Section("A"), "v1"), "C");
  EXPECT_EQ(OnDisk(Section("A"), "v2"), "<absent>");
}

TEST_F(TopicProperties, LinksOfTitlesTheStoreDoesNotHoldWriteNothing) {
  project->CurrentTopic = "Inconnue";
  project->SetSeeAlsoLinks("A");
  EXPECT_EQ(project->GetSeeAlsoLinks(), "");
  project->CurrentTopic = "A";
  project->SetSeeAlsoLinks("Absente\r\nB");
  project->AddSeeAlsoLink("Autre inconnue", "B");
  project->RemoveSeeAlsoLink("Inconnue", "A");
  TIniFile32 other(bro);
  TStringList sections;
  other.ReadSections(sections);
  // The topic header gives the topics shown their context number ("MAPID");
  // the links themselves write only the sections of A and B.
  if (const int numbers = sections.IndexOf("MAPID"); numbers >= 0) sections.Delete(numbers);
  sections.Sort();
  EXPECT_EQ(sections.Text(), Section("A") + "\r\n" + Section("B") + "\r\n");
  EXPECT_EQ(OnDisk(Section("A"), "v0"), "Absente");

  // Footnotes of such a title have no section either.
  std::string notes;
  EXPECT_FALSE(project->GetFootnoteSection("Inconnue", notes));
  ASSERT_TRUE(project->GetFootnoteSection("B", notes));
  EXPECT_EQ(notes, "notesbas." + project->GetTopicId("B"));
  project->SetProjectLanguages("EN \"English\"");
  project->SetCurrentLanguage("EN \"English\"");
  ASSERT_TRUE(project->GetFootnoteSection("B", notes));
  EXPECT_EQ(notes, "notesbas-EN." + project->GetTopicId("B"));
}

TEST_F(TopicProperties, ContextNumbersAndAssociatedObjects) {
  TIniFile32& ini = *project->GetTopicPropertiesIni();
  ini.WriteString("MAPID", "A", "0");
  ini.WriteString("MAPID", "B", "25");
  EXPECT_EQ(project->GetTopicMapId("A"), 1);
  EXPECT_EQ(project->GetTopicMapId("B"), 25);
  EXPECT_EQ(project->GetTopicMapId("C"), 0);

  TStringList names;
  names.Add("carte.obj");
  names.Add("Menu.obj");
  project->AddAssociatedObjects(&names);
  names.Clear();
  names.Add("MENU.OBJ");
  names.Add("pied.obj");
  project->AddAssociatedObjects(&names);
  project->AddAssociatedObjects(nullptr);
  EXPECT_EQ(OnDisk("ObjetsAssocies.AIDE", "o2"), "pied.obj");
  project->GetAssociatedObjects(&names);
  EXPECT_EQ(names.Text(), "carte.obj\r\nMenu.obj\r\npied.obj\r\n");
}

TEST_F(TopicProperties, ChangesOfAPublicationRunAreDropped) {
  WriteObjectProperty("A", "_FILEEXT_", "htm");
  project->CurrentTopic = "A";
  project->SetSeeAlsoLinks("B");
  const std::string before = ReadBytes(bro);
  const std::string copy = ChangeFileExt(file, ".br_");

  project->BeginPropertiesRunCopy();
  EXPECT_EQ(ReadBytes(copy), before);
  EXPECT_FALSE(project->GetTopicPropertiesIni()->AutoSave);
  WriteObjectProperty("A", "_FILEEXT_", "php");
  WriteObjectProperty("B", "_TITLE_", "pendant");
  project->AddSeeAlsoLink("C", "A");
  EXPECT_EQ(ReadObjectProperty("A", "_FILEEXT_"), "php");
  project->EndPropertiesRunCopy();

  EXPECT_EQ(ReadBytes(bro), before);
  EXPECT_FALSE(FileExists(copy));
  EXPECT_TRUE(project->GetTopicPropertiesIni()->AutoSave);
  // What is read afterwards is what the file holds.
  EXPECT_EQ(ReadObjectProperty("A", "_FILEEXT_"), "htm");
  EXPECT_EQ(ReadObjectProperty("B", "_TITLE_"), "");
  project->EndPropertiesRunCopy();  // no run: nothing
  EXPECT_EQ(ReadBytes(bro), before);
}

TEST_F(TopicProperties, TheFileOfNoProjectIsNeverWritten) {
  project->CloseProject();
  TIniFile32* ini = project->GetTopicPropertiesIni();
  EXPECT_EQ(ini->FileName, ".BRO");
  WriteObjectProperty("", "x", "y");
  EXPECT_FALSE(FileExists(".BRO"));
  Open(file);
  EXPECT_EQ(project->GetTopicPropertiesIni()->FileName, bro);
  EXPECT_EQ(ReadObjectProperty("", "x"), "");
  // Written and reloaded on request.
  project->GetTopicPropertiesIni()->AutoSave = false;
  project->GetTopicPropertiesIni()->WriteString("objets.", "z", "1");
  project->FlushTopicPropertiesIni();
  EXPECT_EQ(OnDisk("objets.", "z"), "1");
}

}  // namespace
