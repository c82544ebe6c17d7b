/*
 * TNewPrj collects a new project's name, folder, texts, two options and two zone colours, and
 * normalises the name and the first topic title as they are typed. ValiderClick checks the name
 * and the folder, then CreateProject closes any open project. If a project of that name is already
 * registered or in the folder, CreateProject offers to open it instead. Otherwise it creates the
 * topic store, project file, INI entry, .cfg and .rvr, and opens the project. It then adds the
 * first topics, applies the Wizard fields' pages and theme, and saves again.
 */
#include "tools/options/new_project.h"

#include <pwd.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "mainwindow/commands/first_topics.h"
#include "mainwindow/message_box_form.h"
#include "objects/dialogs/colour_dialog.h"
#include "project/containers/file_project.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/project_register.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/messages/project_messages.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"
#include "topic/display/object_drawing.h"


// Uses the account's GECOS name up to its first comma, trimmed and converted from UTF-8. For
// example, "A B,room 2,," gives "A B". A name that comes out empty falls back to $USER, and with
// no $USER the result is an empty string.
std::string ProjectOwnerName() {
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_gecos != nullptr) {
    std::string gecos = pw->pw_gecos;
    const std::size_t comma = gecos.find(',');
    if (comma != std::string::npos) gecos.erase(comma);
    gecos = Trim(Utf8ToAnsi(gecos));
    if (!gecos.empty()) return gecos;
  }
  const char* user = std::getenv("USER");
  return user != nullptr ? Utf8ToAnsi(user) : std::string();
}

// Trims, normalises the separators and drops trailing slashes. For example, " /data/proj// " gives
// "/data/proj", and "/" gives "".
std::string TypedProjectFolder(const std::string& typed) {
  std::string folder = NormalizeSeparators(Trim(typed));
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

// A leading digit becomes an underscore, so if MakeIdentifier returns "7ABC" the result is "_ABC".
// Names starting with a letter are left as they are.
std::string ProjectNameFromTyped(const std::string& typed) {
  std::string name = MakeIdentifier(typed);
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') name[0] = '_';
  return name;
}

// Leading spaces are dropped, and a title starting with a digit from 1 to 9 gets a leading "0".
// For example, "  3 Intro" gives "03 Intro", while "0 Intro" stays as it is.
std::string FirstTitleFromTyped(const std::string& typed) {
  std::size_t start = 0;
  while (start < typed.size() && typed[start] == ' ') ++start;
  std::string title = MaskMarkupDelimiters(typed.substr(start));
  if (!title.empty() && title[0] >= '1' && title[0] <= '9') title.insert(0, "0");
  return title;
}

TNewPrj::TNewPrj(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("NewPrj"));
  setWindowTitle(QStringLiteral("Définition d'un projet Varnel"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // A limit of 0 leaves the field without a maximum length.
  auto edit = [this](const char* name, int limit) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (limit > 0) e->setMaxLength(limit);
    return e;
  };
  Name = edit("Name", 160);
  repertoire = edit("repertoire", 0);
  repertoire->setToolTip(QStringLiteral("Si vous n'indiquez pas de répertoire le projet sera dans un sous-répertoire à son nom"));
  browse = new QToolButton(this);
  browse->setObjectName(QStringLiteral("browse"));
  browse->setText(QStringLiteral("..."));
  auto* folderRow = new QHBoxLayout();
  folderRow->addWidget(repertoire);
  folderRow->addWidget(browse);
  Copyright = edit("Copyright", 80);
  Rubrique = edit("Rubrique", 40);
  Titre = edit("Titre", 50);
  Sujet = edit("Sujet", 0);
  form->addRow(QStringLiteral("Nom du projet"), Name);
  form->addRow(QStringLiteral("Répertoire"), folderRow);
  form->addRow(QStringLiteral("Copyright"), Copyright);
  form->addRow(QStringLiteral("Titre de la première rubrique"), Rubrique);
  form->addRow(QStringLiteral("Titre de la fenêtre principale"), Titre);
  form->addRow(QStringLiteral("Sujet du projet"), Sujet);
  layout->addLayout(form);
  ckFig = new QCheckBox(QStringLiteral("Insérer la table des illustration"), this);
  ckFig->setObjectName(QStringLiteral("ckFig"));
  ckFig->setChecked(true);
  ckGlos = new QCheckBox(QStringLiteral("Insérer le glossaire"), this);
  ckGlos->setObjectName(QStringLiteral("ckGlos"));
  ckGlos->setChecked(true);
  layout->addWidget(ckFig);
  layout->addWidget(ckGlos);
  auto* colours = new QHBoxLayout();
  fixedColour = new QPushButton(QStringLiteral("Couleur zone fixe"), this);
  fixedColour->setObjectName(QStringLiteral("fixedColour"));
  scrollingColour = new QPushButton(QStringLiteral("Couleur zone défilante"), this);
  scrollingColour->setObjectName(QStringLiteral("scrollingColour"));
  colours->addWidget(fixedColour);
  colours->addWidget(scrollingColour);
  layout->addLayout(colours);
  auto* buttons = new QHBoxLayout();
  Valider = new QPushButton(QStringLiteral("Valider"), this);
  Valider->setObjectName(QStringLiteral("Valider"));
  Valider->setDefault(true);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setObjectName(QStringLiteral("Annuler"));
  buttons->addStretch();
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  connect(Name, &QLineEdit::textEdited, this, [this] { NameChange(); });
  connect(Rubrique, &QLineEdit::textEdited, this, [this] { RubriqueChange(); });
  connect(Valider, &QPushButton::clicked, this, [this] { ValiderClick(); });
  connect(Annuler, &QPushButton::clicked, this, [this] { reject(); });
  connect(browse, &QToolButton::clicked, this, [this] {
    std::string folder = QStringToAnsi(repertoire->text());
    if (folder.empty()) folder = WorkFolder();
    if (SelectFolder(folder)) repertoire->setText(AnsiToQString(folder));
  });
  // The colour is the member itself, passed by reference, so an accepted choice updates it in
  // place. SetColours then repaints both buttons, which also happens after a cancel.
  auto pick = [this](TColor& colour) {
    TkaskColor dialog(this);
    dialog.SetColor(colour);
    if (dialog.Execute()) colour = dialog.GetColor();
    SetColours(fixed_, scrolling_);
  };
  connect(fixedColour, &QPushButton::clicked, this, [this, pick] { pick(fixed_); });
  connect(scrollingColour, &QPushButton::clicked, this, [this, pick] { pick(scrolling_); });
  SetColours(fixed_, scrolling_);
  adjustSize();
  CenterControlOnMouse(this);
}

// Stores both colours and shows each as its button's background. The create step later reads
// fixed_ and scrolling_.
void TNewPrj::SetColours(TColor fixedZone, TColor scrollingZone) {
  fixed_ = fixedZone;
  scrolling_ = scrollingZone;
  fixedColour->setStyleSheet(QStringLiteral("QPushButton{background:%1;}").arg(ToQColor(fixed_).name()));
  scrollingColour->setStyleSheet(QStringLiteral("QPushButton{background:%1;}").arg(ToQColor(scrolling_).name()));
}

// Connected to textEdited, so the text is replaced only when normalisation changes it, and setText
// does not re-enter. The caret index is kept as typed.
void TNewPrj::NameChange() {
  const int caret = Name->cursorPosition();
  const QString text = AnsiToQString(ProjectNameFromTyped(AnsiUpperCase(QStringToAnsi(Name->text()))));
  if (text != Name->text()) {
    Name->setText(text);
    Name->setCursorPosition(caret);
  }
}

// When normalisation adds a "0" in front, the caret moves one place right. For example, typing "3"
// with the caret at 1 gives "03" with the caret at 2.
void TNewPrj::RubriqueChange() {
  const int caret = Rubrique->cursorPosition();
  const std::string typed = QStringToAnsi(Rubrique->text());
  const std::string title = FirstTitleFromTyped(typed);
  const QString text = AnsiToQString(title);
  if (text != Rubrique->text()) {
    const bool zero = !title.empty() && title[0] == '0' && (typed.empty() || typed[0] != '0');
    Rubrique->setText(text);
    Rubrique->setCursorPosition(caret + (zero ? 1 : 0));
  }
}

namespace {

// The folder the project goes in, with a final separator: the one typed, or
// the work folder + name when none is typed or the work folder itself is.
std::string NewProjectFolder(const std::string& typed, const std::string& name) {
  // For example, an empty entry with the name "DEMO" gives WorkFolder() + "DEMO" plus a final
  // delimiter. Typing the work folder itself, compared case-insensitively, gives the same result.
  std::string folder = TypedProjectFolder(typed);
  if (folder.empty() || SameText(folder + "/", WorkFolder())) folder = WorkFolder() + name;
  return IncludeTrailingPathDelimiter(folder);
}

}  // namespace

void TNewPrj::ValiderClick() {
  const std::string name = ProjectNameFromTyped(AnsiUpperCase(QStringToAnsi(Name->text())));
  // The name is checked after upper-casing, so "backup" is refused the same as "BACKUP".
  if (name.empty() || name == "BACKUP") {
    AskAuthor(MsgBadProjectName(), mtWarning, mbOK);
    return;
  }
  const std::string typed = Trim(QStringToAnsi(repertoire->text()));
  // A bare root or drive is never a project folder; nor one that cannot be made.
  const std::string folder = NewProjectFolder(typed, name);
  // A typed folder of 3 characters or fewer after normalising is refused. For example, "C:/"
  // becomes "C:" and "/" becomes "", and both are refused.
  if (!typed.empty() && TypedProjectFolder(typed).size() <= 3) {
    AskAuthor(MsgBadFolder(), mtWarning, mbOK);
    return;
  }
  // The folder is created when missing, and any folder that still does not exist afterwards is
  // refused.
  ForceFolder(folder);
  if (!DirectoryExists(folder)) {
    AskAuthor(MsgBadFolder(), mtWarning, mbOK);
    return;
  }
  // Reject also covers the case where an existing project was opened instead of a new one being
  // created.
  if (CreateProject())
    accept();
  else
    reject();
}

bool TNewPrj::CreateProject() {
  // Name and folder are derived again exactly as in ValiderClick, so both steps agree on the
  // paths.
  const std::string name = ProjectNameFromTyped(AnsiUpperCase(QStringToAnsi(Name->text())));
  const std::string folder = NewProjectFolder(QStringToAnsi(repertoire->text()), name);
  ForceFolder(folder);
  const std::string file = folder + name + ".TBX";  // as registered projects are named
  TMainWindowCommands& main = MainWindowCommands();
  // A null DialogParent means no main window to open a project in. The offer to open an existing
  // project then does nothing.
  const bool windowShown = main.DialogParent() != nullptr;
  // The open project is closed before any check, so it stays closed even when creation stops.
  if (main.IsProjectOpen()) main.CloseProject();

  TIniFile32* ini = GetAppIni();
  const bool registered = ini != nullptr && !ini->ReadString(name, "Date de creation", "").empty();
  // A project file already in the folder is never overwritten either: the
  // author may open it instead.
  const bool onDisk = FolderHoldsProject(folder, name);
  if (registered || onDisk) {
    if (AskAuthor(MsgProjectExistsOpen(), mtConfirmation, mbYesNo) == mrYes && windowShown) {
      // A registered project is opened from the folder its INI entry gives. One only on disk is
      // first registered, then opened from this folder.
      const std::string existing =
          registered ? RegisteredProjectFolder(*ini, name, WorkFolder()) + name + ".TBX" : file;
      if (!registered && ini != nullptr) RegisterProjectEntry(*ini, folder, name);
      main.OpenProject(existing);
    }
    return false;
  }
  // The new project's files: the project file with the defaults and the
  // dialog's texts and colours, an empty project INI, the settings store.
  const std::string base = folder + name;
  // The failure message names base + ".HDT" as the file that could not be created.
  if (!OpenTopicStore(base)) {
    AskAuthor(FileCreateErrorText(base + ".HDT"), mtError, mbOK);
    return false;
  }
  SetProjectDefaults(QStringToAnsi(Titre->text()), QStringToAnsi(Copyright->text()), "");
  // The dialog's colours go into slot 0 of the project's window colours.
  ProjectData().Windows.FixedZoneColour[0] = fixed_;
  ProjectData().Windows.ScrollingZoneColour[0] = scrolling_;
  // Written and closed without the closing questions of a project in use.
  SaveProject();
  CloseTopicStore();
  // The name as the store wrote it.
  const std::string written = AnsiPath(FsPath(base + ".tbx"));
  // Registered once its files exist.
  if (ini != nullptr) {
    RegisterProjectEntry(*ini, folder, name);
    ini->WriteString(name, "Infos Projet", QStringToAnsi(Sujet->text()));
  }
  const std::string cfgFile = folder + name + ".cfg";
  // An existing .cfg is kept; a missing one is written empty.
  if (!FileExists(cfgFile)) WriteFileAtomic(cfgFile, "");
  {
    // Scoped so the settings object ends right after Save, before the project is opened.
    TFileProject settings(folder + name + ".rvr");
    settings.WriteStreamText("Projet.nosource", Trim(Wizard.NoSource));
    settings.Save();
  }
  // If the files exist but the open fails, false is returned and the dialog rejects.
  if (!main.OpenProject(written)) return false;

  // Runs on the project just opened, using the first topic title and the two checkboxes.
  CreateFirstTopics(QStringToAnsi(Rubrique->text()), ckFig->isChecked(), ckGlos->isChecked());

  // The global pages of the layout the wizard chose.
  TGlobalPages& pages = GlobalPages();
  pages.SetPage("GLOBALENTETE", Wizard.Header);
  pages.SetPage("GLOBALBASDEPAGE", Wizard.Footer);
  SetGlobalHeaderFooter(Wizard.Header, Wizard.Footer);
  const bool slides = !Trim(Wizard.Slides).empty();
  // The "header" page's content depends on whether Wizard.Slides lists any slide.
  pages.SetPage("header", slides ? "[#7]" : "[#12]");
  pages.SetPage("colleft", "");
  pages.SetPage("colright", "");
  pages.SetPage("footer", "[#8]");
  // Wizard.Slides is read as lines. Each non-blank, trimmed line adds an empty "slide:" page of
  // that name.
  TStringList slideNames;
  slideNames.SetText(Wizard.Slides);
  for (int i = 0; i < slideNames.Count(); ++i)
    if (!Trim(slideNames[i]).empty()) pages.SetPage("slide:" + Trim(slideNames[i]), "");

  // A slide show theme: its sheet and pictures.
  if (!Wizard.Theme.empty() && FileExists(Wizard.Theme)) {
    const std::string sheet = ExtractFileName(Wizard.Theme);
    if (TIniFile32* cfg = ProjectCfgIni(); cfg != nullptr) {
      cfg->WriteString("CSS.media", sheet, slides ? "projection" : "screen");
      cfg->WriteString("CSS", "c0", sheet);
    }
    if (slides) {
      TStringList pictures;
      const std::string pictureFolder = ChangeFileExt(Wizard.Theme, "") + "/";
      for (const char* mask : {"*.png", "*.gif", "*.jp*"}) ListFilesInFolder(pictureFolder, mask, &pictures);
      for (int i = 0; i < pictures.Count(); ++i)
        CopyFileForced(pictureFolder + ExtractFileName(pictures[i]), folder + "IMAGES.VRN/" + ExtractFileName(pictures[i]));
    }
    CopyFileForced(Wizard.Theme, folder + sheet);
  }
  // Saved again so the pages, first topics and theme settings are stored with the project.
  SaveProject();
  // The first topic of the new project on show.
  main.RefreshTree();
  main.SelectTopic(2);
  return true;
}

void TNewPrj::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // Enter validates only while "Valider" is enabled; Esc above always rejects.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Valider->isEnabled()) {
    ValiderClick();
    return;
  }
  QDialog::keyPressEvent(event);
}
