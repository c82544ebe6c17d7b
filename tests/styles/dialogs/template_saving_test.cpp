// Saving a text as a template of the project's store: named by the author,
// a topic's block in front, an existing name overwritten only on "yes", and
// the saved block read back by the topic properties dialog.
#include "styles/templates/dialogs/template_saving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "services/text/qtext.h"
#include "styles/templates/dialogs/new_page_form.h"
#include "styles/templates/dialogs/template_dialogs.h"
#include "tests/common/modal_dialogs.h"
#include "tests/common/test_support.h"

namespace {

// A store in memory over a work folder whose registry describes a few templates.
class TFakeStore : public TTemplateStore {
 public:
  std::vector<std::string> Names() override { return names; }
  // Uses find so that asking for an unknown name returns an empty string without inserting an
  // entry.
  std::string Text(const std::string& name) override {
    const auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
  }
  // Any text is recorded, but a name is listed only once and only when its text is non-empty; the
  // single-entry check in the overwrite test relies on this.
  void SetText(const std::string& name, const std::string& text) override {
    texts[name] = text;
    if (!text.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  // The ".MOJ" paths that the tests expect for non-global object templates start with this folder.
  std::string ProjectFolder() override { return "/p/"; }
  std::string ProjectName() override { return "PROJ"; }
  std::string WorkFolder() override { return work.Path(); }
  // Copies the topic's properties into source; returns false only after a test clears hasTopic.
  bool CurrentTopic(TTopicBlockSource& source) override {
    if (!hasTopic) return false;
    source = topic;
    return true;
  }

  TempDir work;
  std::vector<std::string> names;
  std::map<std::string, std::string> texts;
  bool hasTopic = true;
  TTopicBlockSource topic;
};

// Names the template in the naming dialog as the author would.
void Name(const char* description, bool global = false) {
  // Set up before the call that shows the naming dialog, so each Name call goes with the next
  // SaveTopicTemplate.
  OnModal<TDlgSaveModele>([description, global](TDlgSaveModele& d) {
    d.Detail->setText(QString::fromUtf8(description));
    d.global->setChecked(global);
    d.Ok->click();
  });
}

// The expected block reverses the order of the objects, writing Note before Couleur, and encodes
// the value "50% a=b" as "50%37% a%$%b", with '%' as "%37%" and '=' as "%$%"; matiere=1 and
// style=1 are the lines for fields the test leaves at their defaults.
TEST(SaveTopicTemplate, TopicTextTakesItsBlockInFront) {
  TFakeStore store;
  store.topic.objects = {{"Couleur", "$FF0000"}, {"Note", "50% a=b"}};
  store.topic.compile = false;
  store.topic.margin = 1;
  store.topic.window = "large";
  store.topic.macro = "EB(`b')";
  Name("Fiche: produit");
  // The colon in the description "Fiche: produit" is dropped, so both the returned name and the
  // store key are "Fiche produit".
  EXPECT_EQ(SaveTopicTemplate(nullptr, "Ligne 1\r\nLigne 2", true, ".MRS", store), "Fiche produit");
  ASSERT_EQ(store.names, std::vector<std::string>{"Fiche produit"});
  EXPECT_EQ(store.texts["Fiche produit"],
            "**PROPRIETES RUBRIQUE**\r\n@Note=50%37% a%$%b\r\n@Couleur=$FF0000\r\ncompile=0\r\nmarge=1\r\n"
            "matiere=1\r\nstyle=1\r\nfenetre=large\r\nmacro=EB(`b')\r\n**FIN PROPRIETES RUBRIQUE**\r\nLigne 1\r\nLigne 2");

  // Not the topic's text, or no topic on show: the text alone.
  Name("Seul");
  // With false as the third argument, only the text is stored, even though the store has a topic
  // to offer.
  EXPECT_EQ(SaveTopicTemplate(nullptr, "Texte", false, ".MRP", store), "Seul");
  EXPECT_EQ(store.texts["Seul"], "Texte");
  // With CurrentTopic returning false, a topic text is also saved without a block.
  store.hasTopic = false;
  Name("Sans rubrique");
  SaveTopicTemplate(nullptr, "Texte", true, ".MRS", store);
  EXPECT_EQ(store.texts["Sans rubrique"], "Texte");
}

// A ".MOJ" template is stored under a full path: the work folder when the box is ticked, with "!"
// in front of the returned name, otherwise the project folder; a ".MRS" template keeps its bare
// name whatever the box says.
TEST(SaveTopicTemplate, ObjectTemplatesByPathAndBadNames) {
  TFakeStore store;
  Name("Logo", true);
  EXPECT_EQ(SaveTopicTemplate(nullptr, "<<B>>", false, ".MOJ", store), "!Logo");
  Name("Bandeau", true);  // the box is an object template's: ticked for a topic template it is not shown
  EXPECT_EQ(SaveTopicTemplate(nullptr, "x", false, ".MRS", store), "Bandeau");
  Name("Bandeau");
  EXPECT_EQ(SaveTopicTemplate(nullptr, "<<I>>", false, ".MOJ", store), "Bandeau");
  EXPECT_EQ(store.names, (std::vector<std::string>{store.work / "MODELES.VRN/Logo.MOJ", "Bandeau",
                                                    "/p/MODELES.VRN/Bandeau.MOJ"}));
  // Cancelled, or a description that leaves no name: nothing stored.
  OnModal<TDlgSaveModele>([](TDlgSaveModele& d) { d.Annuler->click(); });
  EXPECT_EQ(SaveTopicTemplate(nullptr, "x", false, ".MRS", store), "");
  // Every character of this description is removed from names, so nothing is left to save under.
  Name("/:*?");
  EXPECT_EQ(SaveTopicTemplate(nullptr, "x", false, ".MRS", store), "");
  // Still the three entries from above, so neither the cancel nor the empty name stored anything.
  EXPECT_EQ(store.names.size(), 3u);
}

TEST(SaveTopicTemplate, AnExistingNameIsOverwrittenOnYesOnly) {
  TFakeStore store;
  // The registry in the work folder gives the description under the project name joined to the
  // template name, and the overwrite question ends with it.
  WriteBytes(store.work / "MODELES.VRN/modeles.ini", "[Objet]\r\nPROJ@Bandeau=Bandeau du projet\r\n");
  // This entry makes "Bandeau" an existing name before the loop runs.
  store.SetText("/p/MODELES.VRN/Bandeau.MOJ", "premier");
  struct Case {
    const char* typed;  // the store's names compare without regard to case
    const char* answer;
    const char* kept;
  };
  // A lower-case "bandeau" answered "&Non" keeps "premier", then "Bandeau" answered "&Oui"
  // replaces it with "second"; both resolve to the same path.
  for (const Case& c : {Case{"bandeau", "&Non", "premier"}, Case{"Bandeau", "&Oui", "second"}}) {
    Name(c.typed);
    QString asked;
    // The handler clicks the button whose caption matches the answer, including the accelerator
    // '&'.
    OnModal<QMessageBox>([&asked, &c](QMessageBox& box) {
      asked = box.text();
      for (QAbstractButton* b : box.buttons())
        if (b->text() == c.answer) b->click();
    });
    // The typed name is returned even when the author refuses the overwrite.
    EXPECT_EQ(SaveTopicTemplate(nullptr, "second", false, ".MOJ", store), c.typed);
    EXPECT_TRUE(asked.startsWith(QString::fromUtf8("Ce modèle existe déjà - Ecraser ?"))) << asked.toStdString();
    EXPECT_TRUE(asked.endsWith("\n\nBandeau du projet")) << asked.toStdString();
    EXPECT_EQ(store.texts["/p/MODELES.VRN/Bandeau.MOJ"], c.kept);
  }
  // Only the one path is listed, because SetText never adds the same name twice.
  EXPECT_EQ(store.names.size(), 1u);
}

TEST(SaveTopicTemplate, TheDialogReadsTheSavedBlock) {
  TFakeStore store;
  store.topic.objects = {{"Note", "50% a=b"}};
  store.topic.compile = false;
  store.topic.contents = false;
  store.topic.style = 2;
  store.topic.macro = "M()";
  Name("Note en bas");
  // The block is saved here and read back below through readTemplate.
  SaveTopicTemplate(nullptr, "Texte", true, ".MRP", store);

  TNewPageInput in;
  in.creation = true;
  in.title = in.name = "Nouvelle";
  in.windows = {"main", "large"};
  in.templateNames = store.names;
  in.readTemplate = [&store](const std::string& name) { return store.Text(name); };
  TDlgNewPage d(nullptr, in);
  // FormCreate and Fill run before a template is chosen, so choosing one is what loads the saved
  // block into the controls.
  d.FormCreate();
  d.Fill();
  d.ed_modele->setCurrentText("Note en bas");
  // The style=2 saved in the block selects the popup button, and Result later reports kind 2.
  EXPECT_TRUE(d.rbPopup->isChecked());
  EXPECT_FALSE(d.CompileRubri->isChecked());
  EXPECT_EQ(QStringToAnsi(d.Macro->text()), "M()");
  ASSERT_EQ(d.addobjets->rowCount(), 1);
  // The value comes back decoded from its "%37%" and "%$%" form.
  EXPECT_EQ(QStringToAnsi(d.addobjets->item(0, 1)->text()), "50% a=b");
  const TNewPageResult r = d.Result();
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.objects, (std::vector<std::pair<std::string, std::string>>{{"Note", "50% a=b"}}));
}

}  // namespace
