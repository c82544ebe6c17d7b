// Languages of a project: the first language, the names formed from the
// active one, topic translations with their dates and digest, title and text
// tables, global pages, the language list of the main window.
#include <gtest/gtest.h>

#include "project/containers/kask_zip.h"
#include "project/containers/keyword_store.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/paths.h"

namespace {

// A language entry is a code followed by a quoted name. GetLanguageCode returns only the code,
// here "EN".
const char* const kEnglishLanguage = "EN \"English\"";

// Every test starts on an open two-topic project. dat names its data archive next to the project
// file, which the tests read after closing.
class Languages : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeProject("Aide", {{"Accueil", "Bienvenue"}, {"Installation", "Lancez le programme"}});
    dat = ChangeFileExt(file, ".dat");
    Open(file);
  }
  std::string file, dat;
};

TEST_F(Languages, FirstLanguageAndNamesOfTheActiveOne) {
  // A new project's first language is French. While the first language is active, the code and the
  // suffix are empty and file names are left unchanged.
  EXPECT_EQ(project->GetFirstLanguage(), "FR \"French\"");
  EXPECT_EQ(project->GetCurrentLanguage(), "FR \"French\"");
  EXPECT_EQ(project->GetLanguageCode(), "");
  EXPECT_EQ(project->GetLanguageSuffix(), "");
  EXPECT_EQ(project->GetLocalizedFileName("p/a.css"), "p/a.css");

  project->SetProjectLanguages(kEnglishLanguage);
  project->SetCurrentLanguage(kEnglishLanguage);
  EXPECT_EQ(project->GetCurrentLanguage(), kEnglishLanguage);
  EXPECT_EQ(project->GetLanguageCode(), "EN");
  EXPECT_EQ(project->GetLanguageSuffix(), "-EN");
  // The code goes in before the extension, "p/a.EN.css", or is appended when there is no
  // extension, "p/sans.EN".
  EXPECT_EQ(project->GetLocalizedFileName("p/a.css"), "p/a.EN.css");
  EXPECT_EQ(project->GetLocalizedFileName("p/sans"), "p/sans.EN");
  EXPECT_EQ(project->TopicKeywords->Language, "EN");
  EXPECT_TRUE(window.TranslationControls);
  project->SetImageAlt("logo.png", "The logo");
  // Alt text in another language is stored in a project variable named IMG_ALT-EN. followed by the
  // file name in upper case. The base alt text stays empty because only the translated one was
  // set.
  EXPECT_EQ(project->Variables->Values("IMG_ALT-EN.LOGO.PNG"), "The logo");
  EXPECT_EQ(project->GetImageAltBase("logo.png"), "");

  project->SetCurrentLanguage(project->GetFirstLanguage());
  EXPECT_EQ(project->TopicKeywords->Language, "");
  EXPECT_FALSE(window.TranslationControls);

  // The first language itself is a project variable.
  project->SetFirstLanguage("DE \"Deutsch\"");
  EXPECT_EQ(project->GetFirstLanguage(), "DE \"Deutsch\"");
  // Clearing the cache forces a new read, which shows the first language lives in the project
  // itself.
  project->FirstLanguageCache.clear();
  EXPECT_EQ(project->GetFirstLanguage(), "DE \"Deutsch\"");
}

TEST_F(Languages, TopicTranslationsKeepTheirFirstDate) {
  const std::string id = project->GetTopicId("Installation");
  {
    // This seeds an info entry as though a translation already existed. Saving keeps its Create
    // value, changes Modif, and records the digest of the last save.
    TStringList info;
    info.SetText("Create=01/01/2020 10:00:00\r\nModif=01/01/2020 10:00:00\r\nmd5=ancien\r\n");
    project->DataArchive->AddStrings("lang/" + id + "/EN-info", info);
  }
  project->SaveTopicTranslation("Installation", kEnglishLanguage, "ABC", "Start the program");
  project->SaveTopicTranslation("Installation", kEnglishLanguage, "DEF", "Start the program now");
  EXPECT_EQ(project->LoadTopicTranslation("Installation", kEnglishLanguage), "Start the program now");
  EXPECT_EQ(project->TranslationCreated, "01/01/2020 10:00:00");
  EXPECT_NE(project->TranslationModified, "01/01/2020 10:00:00");
  EXPECT_EQ(project->TranslationDigest, "DEF");

  project->SaveTopicTranslation("Accueil", kEnglishLanguage, "X", "Welcome");
  TStringList info;
  info.SetText(project->LoadTopicTranslationInfo("Accueil", kEnglishLanguage));
  // A first save writes equal creation and modification values.
  EXPECT_EQ(info.Values("Create"), info.Values("Modif"));
  EXPECT_FALSE(info.Values("Create").empty());

  EXPECT_EQ(project->LoadTopicTranslation("Accueil", "DE \"Deutsch\""), "");
  // Loading a missing translation clears TranslationCreated, so nothing from the previous load is
  // carried over.
  EXPECT_EQ(project->TranslationCreated, "");
  // Nothing is written for a topic that is not in the project: the archive gets no lang/-1 entry.
  project->SaveTopicTranslation("Inconnue", kEnglishLanguage, "X", "rien");
  TStringList entries;
  project->DataArchive->FindFiles("lang/-1*", entries);
  EXPECT_EQ(entries.Count(), 0);

  project->CloseProject();
  // After closing, the last text of the translation sits in the archive entry lang/<id>/EN.
  EXPECT_EQ(ZipEntry(dat, "lang/" + id + "/EN"), "Start the program now");
}

TEST_F(Languages, TitleAndTextTables) {
  const std::string id = project->GetTopicId("Installation");
  // Table lines have the form id=title. Saving for the empty language is ignored, and loading
  // returns the table with a trailing CRLF.
  project->SaveTocTable(kEnglishLanguage, id + "=Setup <<&233>>");
  project->SaveTextTable(kEnglishLanguage, "Sommaire=Contents");
  project->SaveTocTable("", "ignored");
  EXPECT_EQ(project->LoadTocTable(kEnglishLanguage), id + "=Setup <<&233>>\r\n");
  project->SetProjectLanguages(kEnglishLanguage);
  project->SetCurrentLanguage(kEnglishLanguage);
  // The translated title comes back with byte 0xE9 in place of <<&233>>. Looking up the source
  // title takes the stored form, and an unknown title returns unchanged.
  EXPECT_EQ(project->GetTranslatedTopicTitle("Installation"), "Setup \xE9");
  EXPECT_EQ(project->GetTranslatedTopicTitle("Accueil"), "Accueil");
  EXPECT_EQ(project->GetSourceTopicTitle("Setup <<&233>>"), "Installation");
  EXPECT_EQ(project->GetSourceTopicTitle("Autre"), "Autre");
  EXPECT_EQ(project->TranslateText("Sommaire"), "Contents");
  EXPECT_EQ(project->TranslateText("Index"), "Index");
  // SourceTitles maps each translated title to its source title. A topic with no translation gets
  // an empty key.
  EXPECT_EQ(project->SourceTitles->Text(), "=Accueil\r\nSetup <<&233>>=Installation\r\n");

  // The first topic's page is the home page in every language.
  project->HomePageName = "index";
  EXPECT_EQ(project->GetTranslatedPageTitle("Accueil", kEnglishLanguage), "index");
  EXPECT_EQ(project->GetTranslatedPageTitle("Accueil", ""), "index");
  EXPECT_EQ(project->GetTranslatedPageTitle("Installation", kEnglishLanguage), "Setup \xE9");
  EXPECT_EQ(project->GetTranslatedPageTitle("Installation", ""), "Installation");
  EXPECT_EQ(project->GetTranslatedPageFileName("Accueil", kEnglishLanguage), "index.htm");

  project->SetCurrentLanguage(project->GetFirstLanguage());
  // Going back to the first language empties the title table, so titles come back untranslated.
  EXPECT_EQ(project->TocTable->Count(), 0);
  EXPECT_EQ(project->GetTranslatedTopicTitle("Installation"), "Installation");
}

TEST_F(Languages, GlobalPagesInEachLanguage) {
  project->SaveGlobalPageText("GLOBALENTETE", "En-tete");
  EXPECT_EQ(GlobalPages().GetPage("GLOBALENTETE"), "En-tete");
  project->SetProjectLanguages(kEnglishLanguage);
  project->SetCurrentLanguage(kEnglishLanguage);
  EXPECT_EQ(project->GetGlobalPageText("GLOBALENTETE"), "");
  // Text saved in English is trimmed and kept apart from the first-language page. The window shows
  // the first-language text as the reference.
  project->SaveGlobalPageText("GLOBALENTETE", "  Header  ");
  EXPECT_EQ(project->GetGlobalPageText("GLOBALENTETE"), "Header");
  EXPECT_EQ(window.ReferenceText, "En-tete");
  EXPECT_EQ(project->GetCurrentLanguage(), kEnglishLanguage);
  EXPECT_EQ(GlobalPages().GetPage("GLOBALENTETE"), "En-tete");
  project->SaveGlobalPageText("ABSENTE", "x");
  // Unknown page names are not added to the global pages.
  EXPECT_EQ(GlobalPages().IndexOf("ABSENTE"), -1);
  // Switching languages gives the store the header of the new language.
  project->SetCurrentLanguage(project->GetFirstLanguage());
  EXPECT_EQ(GlobalHeader(), "En-tete");
  project->SetCurrentLanguage(kEnglishLanguage);
  EXPECT_EQ(GlobalHeader(), "Header");
}

TEST_F(Languages, LanguageListOfTheMainWindow) {
  project->RefreshLanguageCombo();
  EXPECT_EQ(window.LanguageList.Text(), "FR \"French\"\r\n");
  EXPECT_FALSE(window.LanguagePanelVisible);
  EXPECT_FALSE(window.TranslateTitlesMenuVisible);

  // A status set but not saved yet survives the list's refresh, which
  // selects the first language again.
  project->SetTopicStatus("Installation", "2");
  // The blank line in the list is skipped. The status that was set but not saved survives the
  // refresh.
  project->SetProjectLanguages("EN \"English\"\r\n\r\nDE \"Deutsch\"\r\n");
  EXPECT_EQ(project->GetTopicStatus("Installation"), "2");
  EXPECT_EQ(window.LanguageList.Text(), "FR \"French\"\r\nEN \"English\"\r\nDE \"Deutsch\"\r\n");
  EXPECT_TRUE(window.LanguagePanelVisible);
  EXPECT_TRUE(window.TranslateTitlesMenuVisible);
  EXPECT_EQ(window.LanguageIndex, 0);

  // Choosing a line switches the project's language; operations that must run
  // in the first language go there and come back.
  window.LanguageIndex = 2;
  window.LanguageClicked();
  EXPECT_EQ(project->GetLanguageCode(), "DE");
  // ResetLanguageToFirst remembers index 2 in SavedLanguageIndex, and RestoreLanguage switches
  // back to that language.
  project->ResetLanguageToFirst();
  EXPECT_EQ(project->GetLanguageCode(), "");
  EXPECT_EQ(project->SavedLanguageIndex, 2);
  project->RestoreLanguage();
  EXPECT_EQ(project->GetLanguageCode(), "DE");

  // Closing goes back to the first language and forgets the saved index.
  project->CloseProject();
  EXPECT_EQ(project->SavedLanguageIndex, 0);
  EXPECT_EQ(project->GetLanguageCode(), "");
  EXPECT_FALSE(window.LanguagePanelVisible);
}

TEST_F(Languages, AProjectOpensInItsOwnFirstLanguage) {
  // The first language and the statuses belong to each project. Another project opens with the
  // defaults and writes an empty status file. Reopening the first project restores both, and it
  // opens with its first language active, which gives an empty code.
  project->SetFirstLanguage(kEnglishLanguage);
  project->SetTopicStatus("Installation", "2");
  project->CloseProject();
  const std::string other = MakeProject("Autre", {{"Debut", "x"}});
  Open(other);
  EXPECT_EQ(project->GetFirstLanguage(), "FR \"French\"");
  EXPECT_EQ(project->GetLanguageCode(), "");
  EXPECT_EQ(project->Statuses->GetText(), "");
  project->CloseProject();
  EXPECT_EQ(ZipEntry(ChangeFileExt(other, ".dat"), "data/statut.txt"), "");
  Open(file);
  EXPECT_EQ(project->GetFirstLanguage(), kEnglishLanguage);
  EXPECT_EQ(project->GetLanguageCode(), "");
  EXPECT_EQ(project->GetTopicStatus("Installation"), "2");
}

}  // namespace
