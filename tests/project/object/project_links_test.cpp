// The project object's answers to the interfaces of the folders below it: each
// forwards to the live project object, and answers as the interface's default
// while there is none. The PDF writer's default context and the table
// registry's default folders, above the project, ask the project object
// directly.
#include <gtest/gtest.h>

#include "project/object/project_links.h"
#include "project_fixture.h"
#include "publish/pdf/pdf_context.h"
#include "script/library/table_registry.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/publication_state/compile_variables.h"

TEST(ProjectLinks, WithoutAProjectObjectTheyAnswerAsNoProject) {
  ASSERT_EQ(VrProject(), nullptr);
  TProjectStoreHost store;
  EXPECT_FALSE(store.HasProjectObject());
  EXPECT_EQ(store.LookupTopicId("T"), -1);
  EXPECT_EQ(store.GetProjectVariable("VARS_CSS"), "");
  EXPECT_EQ(store.GetProjectVersion(), "");
  EXPECT_TRUE(store.IsFirstLanguage());
  EXPECT_TRUE(store.GetProjectLanguages().empty());
  std::string digest = "ancien", created, modified;
  EXPECT_EQ(store.LoadTopicTranslation("T", digest), "");
  EXPECT_EQ(digest, "");
  EXPECT_FALSE(store.LoadTopicTranslationInfo("T", created, modified));
  EXPECT_EQ(store.GetTopicMapId("T"), 0);
  // Nothing to change: these return without a project object to reach.
  store.SetModified();
  store.SetTopicProperty("T", "a", "b");
  store.MakeRestorePoint("point");

  TProjectPropertyLinks properties;
  EXPECT_EQ(properties.PropertiesFile(), nullptr);
  EXPECT_EQ(properties.TopicRecord("T"), -1);
  EXPECT_EQ(properties.Cache(), nullptr);
  TProjectCssLink css;
  EXPECT_EQ(css.GetProjectVariable("VARS_CSS"), "");
  EXPECT_EQ(css.GetActiveTheme(), "");
  TProjectCompileLog log;
  EXPECT_FALSE(log.LoggingEnabled());
  log.AddScriptError("erreur", 1);
  TTableRegistryFolders folders;
  EXPECT_EQ(folders.ProjectFolder(), "");
  EXPECT_EQ(folders.WorkFolder(), "");
  TPdfContext pdf;
  CompileVariables().SetValue("PDF_COUVERTURE", "1");
  EXPECT_EQ(pdf.ProjectFolder(), "");
  EXPECT_EQ(pdf.TranslatedTopicTitle("Accueil"), "Accueil");
  EXPECT_EQ(pdf.CompileVariable("PDF_COUVERTURE"), "");
  EXPECT_EQ(pdf.ProjectImagePath("plan.png"), "IMAGES.VRN/plan.png");
  CompileVariables().Clear();
}

TEST_F(ProjectFixture, ProjectLinksForwardToTheProjectObject) {
  Open(MakeProject("Aide", {{"Accueil", "texte"}, {"Suite", "encore"}}));
  project->SetProjectVariable("COULEUR", "rouge");
  project->SetActiveTheme("sombre");

  TProjectStoreHost store;
  EXPECT_TRUE(store.HasProjectObject());
  EXPECT_EQ(store.GetProjectVariable("COULEUR"), "rouge");
  EXPECT_EQ(store.GetProjectVersion(), project->GetProjectVersion());
  EXPECT_TRUE(store.IsFirstLanguage());
  // The project object's index answers for the ids it has cached only.
  EXPECT_EQ(store.LookupTopicId("Suite"), -1);
  EXPECT_EQ(project->GetTopicId("Suite"), "1");
  EXPECT_EQ(store.LookupTopicId("Suite"), 1);

  TProjectPropertyLinks properties;
  EXPECT_EQ(properties.PropertiesFile(), project->GetTopicPropertiesIni());
  EXPECT_EQ(properties.TopicRecord("Suite"), 1);
  EXPECT_EQ(properties.TopicRecord("Absente"), -1);
  EXPECT_EQ(properties.Cache(), project->PropertyCache.get());

  TProjectCssLink css;
  EXPECT_EQ(css.GetProjectVariable("COULEUR"), "rouge");
  EXPECT_EQ(css.GetActiveTheme(), "sombre");

  TProjectCompileLog log;
  project->DebugMode = false;
  EXPECT_FALSE(log.LoggingEnabled());
  project->DebugMode = true;
  EXPECT_TRUE(log.LoggingEnabled());
  project->DebugMode = false;

  TPdfContext pdf;
  CompileVariables().SetValue("PDF_COUVERTURE", "1");
  EXPECT_EQ(pdf.ProjectFolder(), project->ProjectFolder);
  EXPECT_EQ(pdf.TranslatedTopicTitle("Accueil"), project->GetTranslatedTopicTitle("Accueil"));
  EXPECT_EQ(pdf.CompileVariable("PDF_COUVERTURE"), "1");
  EXPECT_EQ(pdf.ProjectImagePath("plan.png"), project->ProjectFolder + "IMAGES.VRN/plan.png");
  CompileVariables().Clear();

  // The script library reads the open project's tables before the work folder's.
  TTableRegistryFolders folders;
  EXPECT_EQ(folders.ProjectFolder(), project->ProjectFolder);
  EXPECT_EQ(folders.WorkFolder(), work.Path());
  WriteBytes(project->ProjectFolder + "DATABASE.VRN/gens.csv", "nom;ville\r\nAnne;Lyon\r\n");
  WriteBytes(work / "DATABASE.VRN/gens.csv", "nom;ville\r\nBob;Paris\r\nEve;Lyon\r\n");
  WriteBytes(work / "DATABASE.VRN/villes.csv", "ville\r\nLyon\r\n");
  ASSERT_NE(TableRegistry().GetTable("gens.csv"), nullptr);
  EXPECT_EQ(TableRegistry().GetTable("gens.csv")->GetCell(1, 1), "Anne");
  EXPECT_EQ(TableRegistry().GetTable("villes.csv")->GetCell(1, 1), "Lyon");
  // Found, so unchanged: the end of the run writes no empty table over it.
  FreeTableRegistry();
  EXPECT_EQ(ReadBytes(project->ProjectFolder + "DATABASE.VRN/gens.csv"), "nom;ville\r\nAnne;Lyon\r\n");

  project->CloseProject();
  EXPECT_EQ(folders.ProjectFolder(), "");
  EXPECT_EQ(folders.WorkFolder(), work.Path());
}
