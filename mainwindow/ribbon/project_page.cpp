/*
 * Builds the project tab's ribbon page and its save-as-model dialog. Most buttons only forward a
 * command name and an argument string to TRibbonCommands; the page itself handles the language
 * box, the restore settings and the model save. UpdatePage asks the commands to refresh the
 * languages, which come back through UpdateProjectLanguages to rebuild the box and show or hide
 * the language group, and then sizes the page by that visibility. Saving a model asks
 * TRibbonCommands for a category and a name, checks for an existing archive, creates its folder
 * and writes it behind a busy indicator.
 */
#include "mainwindow/ribbon/project_page.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/ribbon/ribbon_commands.h"
#include "mainwindow/ribbon/ribbon_controls.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"

namespace {

// Minimum page widths with and without the language group; UpdatePage picks one by the group's
// visibility and ScrollRange reports it.
constexpr int kRangeWithLanguages = 907;
constexpr int kRangeWithoutLanguages = 737;

}  // namespace

TeProjet::TeProjet(TRibbonCommands& commands, QWidget* parent) : TeCustomForm(parent), commands_(commands) {
  setObjectName("eProjet");
  TRibbonRow row(this);
  // Builds a click handler that forwards a fixed command and argument; both are string literals
  // here, so the pointers kept in the closure stay valid after the constructor returns.
  const auto run = [this](const char* command, const char* argument = "") {
    return [this, command, argument] { commands_.Run(command, argument); };
  };
  TRibbonGroup* configure = row.AddGroup("configurer", QString::fromUtf8("Configurer"));
  erbSetup = row.AddButton(configure, "erbSetup", QString::fromUtf8("Options"),
                           QString::fromUtf8("Configurer le projet"), "C", run("ExecuteProjectOptions", "0"));
  version = row.AddButton(configure, "version", QString::fromUtf8("Version"),
                          QString::fromUtf8("Numéro de version du projet"), "V", run("EditProjectVersion"));
  TRibbonGroup* model = row.AddGroup("modele", QString::fromUtf8("Modèle"));
  smodele = row.AddButton(model, "smodele", QString::fromUtf8("Créer"),
                          QString::fromUtf8("Créer un modèle à partir du projet"), "M", [this] { smodeleClick(); });
  TRibbonGroup* security = row.AddGroup("securite", QString::fromUtf8("Sécurité"));
  archiver = row.AddButton(security, "archiver", QString::fromUtf8("&Archiver"), QString::fromUtf8("Archiver le projet"),
                           "A", run("ArchiverClick"));
  poserpoint = row.AddButton(security, "poserpoint", QString::fromUtf8("&Enregistrer"),
                             QString::fromUtf8("Enregistrer un point de restauration"), "E", run("saverestauClick"));
  restaurer = row.AddButton(security, "restaurer", QString::fromUtf8("&Restaurer"),
                            QString::fromUtf8("Restaurer une ancienne version"), "R", run("Restaurerleprojet1Click"));
  configrestauration = row.AddButton(security, "configrestauration", QString::fromUtf8("Confi&gurer"),
                                     QString::fromUtf8("Configurer la restauration"), "G",
                                     [this] { configrestaurationClick(); });
  proteger = row.AddButton(security, "proteger", QString::fromUtf8("&Protection"),
                           QString::fromUtf8("Protéger le projet contre un effacement"), "P",
                           run("mnProtegeProjetClick"));
  reindex = row.AddButton(security, "reindex", QString::fromUtf8("Réinde&xer"),
                          QString::fromUtf8("Réindexer les rubriques du projet"), "X", run("RepareIndexClick"));
  TRibbonGroup* assistant = row.AddGroup("assistant", QString::fromUtf8("Assistant   "));
  faq = row.AddButton(assistant, "faq", QString::fromUtf8("F.A.Q"),
                      QString::fromUtf8("Gestionnaire de F.A.Q ( Questions-Réponses )"), "F", run("faqClick"));
  // The language group is built by hand, a label over a combo in one widget placed with
  // TRibbonRow::Place, before its two regular buttons.
  langue = row.AddGroup("langue", QString::fromUtf8("Langues"));
  auto* current = new QWidget(langue);
  auto* currentLayout = new QVBoxLayout(current);
  currentLayout->setContentsMargins(0, 0, 0, 0);
  currentLayout->addWidget(new QLabel(QString::fromUtf8("Actuelle"), current));
  activlang = new QComboBox(current);
  activlang->setObjectName("activlang");
  activlang->setMinimumContentsLength(10);
  currentLayout->addWidget(activlang);
  TRibbonRow::Place(langue, current);
  // QComboBox::activated fires only on the user's choice, not on the setCurrentIndex calls of
  // UpdatePage and UpdateProjectLanguages, so refilling the box never switches the project's
  // language.
  QObject::connect(activlang, qOverload<int>(&QComboBox::activated), this, [this](int) { activlangClick(); });
  langues = row.AddButton(langue, "langues", QString::fromUtf8("Configurer les &langues"),
                          QString::fromUtf8("Ajouter/Supprimer des langues "), "L", run("ExecuteProjectOptions", "8"));
  traduire = row.AddButton(langue, "traduire", QString::fromUtf8("&Traduire l'architecture"),
                           QString::fromUtf8("Assistant pour traduire les titres de vos rubriques"), "T",
                           run("ShowTocTranslationDialog"));
  // Shown once the project's languages are known to be more than one.
  langue->hide();
  traduire->hide();
}

void TeProjet::UpdatePage() {
  // A call made while an update runs returns at once; TDone clears the flag when the scope ends,
  // also when a command throws.
  if (updating_) return;
  updating_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{updating_};
  // The project fills the language box through UpdateProjectLanguages.
  commands_.Run("RefreshLanguageCombo");
  // Read after the refresh, so the width follows the visibility that UpdateProjectLanguages just
  // set: 907 with the language group, 737 without.
  scrollRange_ = langue->isVisibleTo(this) ? kRangeWithLanguages : kRangeWithoutLanguages;
  setMinimumWidth(scrollRange_);
  const QString language = AnsiToQString(commands_.Context().CurrentLanguage);
  // The context's language is selected only when the box shows another one and holds it; an
  // unknown language leaves the selection as is.
  if (activlang->currentText() != language) {
    const int index = activlang->findText(language);
    if (index >= 0) activlang->setCurrentIndex(index);
  }
}

void TeProjet::UpdateProjectLanguages(const std::string& firstLanguage, const std::string& languages) {
  // Taken before any clear, so the author's selection can be restored after a rebuild.
  const QString kept = activlang->currentText();
  TStringList others;
  others.SetText(languages);
  QStringList items;
  items << AnsiToQString(firstLanguage);
  // The first language always comes first and is not trimmed; each other entry is trimmed and
  // blank entries are dropped.
  for (int i = 0; i < others.Count(); ++i)
    if (!Trim(others[i]).empty()) items << AnsiToQString(Trim(others[i]));
  QStringList shown;
  for (int i = 0; i < activlang->count(); ++i) shown << activlang->itemText(i);
  // The box is refilled only when its items differ, so an unchanged list keeps its current index.
  if (shown != items) {
    activlang->clear();
    activlang->addItems(items);
  }
  // The group and the translate button are shown only with two or more languages.
  const bool several = activlang->count() > 1;
  langue->setVisible(several);
  traduire->setVisible(several);
  if (several) {
    const int index = activlang->findText(kept);
    if (index >= 0) activlang->setCurrentIndex(index);
  }
}

void TeProjet::activlangClick() {
  // The context is copied before any command runs, so the tab, the old language and the shared
  // page name are those in force at the click.
  const TRibbonPageContext before = commands_.Context();
  const std::string chosen = QStringToAnsi(activlang->currentText());
  const bool shared = before.NavigationTab == 1;
  const std::string sharedPage = before.EditedSharedPage;
  // The edited topic or shared page is saved only when the language really changes; choosing the
  // same language again reloads without saving.
  if (chosen != before.CurrentLanguage) commands_.Run(shared ? "SaveSharedPage" : "SaveCurrentTopic");
  commands_.Run("SetCurrentLanguage", chosen);
  if (shared)
    commands_.Run("OpenSharedPage", sharedPage);
  else
    commands_.Run("LoadCurrentTopic");
  commands_.Run("FillKeywordTree");
}

void TeProjet::configrestaurationClick() {
  // Ends any in-place edit before the options dialog opens on its page "2"; the translation app id
  // is read again once the dialog closes.
  commands_.Run("CancelInPlaceEdit");
  commands_.Run("ExecuteEnvironDlg", "2");
  commands_.Run("ReadTranslationAppId");
}

std::string ModelArchivePath(const std::string& workFolder, const std::string& category, const std::string& name) {
  // IncludeBackslash ends the work folder with a delimiter; category "Doc" and name "Guide" then
  // give ".../SYSTEM.VRN/DESIGN/Doc/Guide/Guide.avr".
  return IncludeBackslash(workFolder) + "SYSTEM.VRN/DESIGN/" + category + "/" + name + "/" + name + ".avr";
}

void TeProjet::smodeleClick() {
  std::string category, name;
  // A cancelled dialog ends the command with nothing written.
  if (!commands_.AskModelName(category, name)) return;
  const std::string archive = ModelArchivePath(commands_.WorkFolder(), category, name);
  // An existing archive is overwritten only after the author confirms.
  if (FileExists(archive) &&
      !commands_.Confirm(name + " existe d\xe9j\xe0.\r\nVoulez-vous l'\xe9" "craser ?"))
    return;
  const std::string folder = ExtractFilePath(archive);
  // The model's folder and its "info" sub-folder are created before WriteModel runs.
  ForceFolder(folder + "info");
  commands_.ShowBusy("Enregistrement du mod\xe8le " + name);
  // HideBusy runs when the scope ends, also when WriteModel throws, so the busy indicator does not
  // stay up.
  struct THide {
    TRibbonCommands& commands;
    ~THide() { commands.HideBusy(); }
  } hide{commands_};
  // A false return is reported here; the busy indicator is hidden only after this message, when
  // hide leaves scope.
  if (!commands_.WriteModel(archive))
    commands_.ShowError("Le mod\xe8le " + name + " n'a pas pu \xea" "tre enregistr\xe9.");
}

// ==================================================================== TFSaveModele

TFSaveModele::TFSaveModele(const QStringList& categories, QWidget* parent) : QDialog(parent) {
  setObjectName("FSaveModele");
  setWindowTitle(QString::fromUtf8("Enregistrer le projet en tant que modèle"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QString::fromUtf8("Catégorie"), this), 0, 0);
  section = new QComboBox(this);
  section->setObjectName("section");
  section->addItems(categories);
  // The first category is preselected, so with any category present the OK state depends on the
  // name alone.
  if (section->count() > 0) section->setCurrentIndex(0);
  grid->addWidget(section, 0, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("Nom"), this), 1, 0);
  modele = new QLineEdit(this);
  modele->setObjectName("modele");
  grid->addWidget(modele, 1, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  ok = new QPushButton(QString::fromUtf8("Enregistrer"), this);
  ok->setObjectName("ok");
  BitBtn3 = new QPushButton(QString::fromUtf8("Annuler"), this);
  BitBtn3->setObjectName("BitBtn3");
  buttons->addWidget(ok);
  buttons->addWidget(BitBtn3);
  grid->addLayout(buttons, 2, 0, 1, 2);
  resize(369, 118);
  ok->setDefault(true);
  // Both the click and Enter in the name field check the enabled state before accepting.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (ok->isEnabled()) accept();
  });
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(modele, &QLineEdit::textChanged, this, [this] { modeleChange(); });
  connect(section, &QComboBox::currentTextChanged, this, [this] { modeleChange(); });
  // Enter accepts only while "Enregistrer" is enabled.
  connect(modele, &QLineEdit::returnPressed, this, [this] {
    if (ok->isEnabled()) accept();
  });
  // Sets the initial state: with an empty name, "Enregistrer" starts disabled.
  modeleChange();
  modele->setFocus();
  // The topic pushed here is popped by the destructor, so the help stack is left as it was found.
  if (TkaskF1* help = HelpTopics()) help->PushTopic("html/modele_de_projet.htm");
  // Centres the dialog on the mouse cursor.
  move(QCursor::pos() - QPoint(width() / 2, height() / 2));
}

TFSaveModele::~TFSaveModele() {
  if (TkaskF1* help = HelpTopics()) help->PopTopic();
}

bool IsModelName(const QString& text) {
  // Examples: " Guide " passes as "Guide"; "", "   ", ".", "..", "a/b" and "x:y" fail.
  const QString name = text.trimmed();
  if (name.isEmpty() || name == "." || name == "..") return false;
  // The name is a folder and a file name: nothing that leads elsewhere.
  for (const QChar c : name)
    if (c < QChar(' ') || QStringLiteral("\\/:*?\"<>|").contains(c)) return false;
  return true;
}

void TFSaveModele::modeleChange() {
  // With no categories the combo is empty and "Enregistrer" stays disabled whatever the name.
  ok->setEnabled(IsModelName(modele->text()) && !section->currentText().trimmed().isEmpty());
}

bool AskModelName(const std::string& workFolder, std::string& category, std::string& name) {
  TStringList folders;
  const std::string models = IncludeBackslash(workFolder) + "SYSTEM.VRN/DESIGN/";
  ListSubFolders(models, &folders);
  QStringList categories;
  // The trailing delimiter is stripped first so ExtractFileName yields the last folder's name:
  // ".../DESIGN/Doc/" gives "Doc".
  for (int i = 0; i < folders.Count(); ++i) categories << AnsiToQString(ExtractFileName(ExcludeTrailingPathDelimiter(folders[i])));
  // Sorted without regard to case, so the dialog preselects the alphabetically first category.
  categories.sort(Qt::CaseInsensitive);
  TFSaveModele dialog(categories, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  // Both texts are trimmed again here, as IsModelName judged them trimmed.
  category = Trim(QStringToAnsi(dialog.section->currentText()));
  name = Trim(QStringToAnsi(dialog.modele->text()));
  return true;
}
