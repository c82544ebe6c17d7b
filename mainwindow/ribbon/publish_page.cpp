/*
 * Builds the publish ribbon page: format buttons, FTP, ZIP, viewing, checks, debug mode and the
 * profile box, each forwarding to TPublishPageHost. Handlers run through Guarded, which turns a
 * std::exception into an error message for the author. Publishing and FTP go through
 * WithChosenProfile, which activates the profile chosen in the box for that single action and then
 * returns to no profile and the "(defaut)" entry. The view and folder menus share one item table;
 * the folder menu builds its path from the language code, the chosen profile and the output tag
 * when an item is chosen.
 */
#include "mainwindow/ribbon/publish_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <exception>

#include "services/text/qtext.h"

// First entry of the profile box, standing for no profile; ChosenProfile maps it to an empty name.
const char* const TePublier::kNoProfile = "(defaut)";

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// The folder-menu items: caption and tag. The tags are the view kinds of the
// main window (PDF 3, Word RTF 4), unlike the output types of PublishAs.
struct TOutputItem {
  const char* Caption;
  int Tag;
};
// Menu order differs from tag order: paper documents carry tag 4 and come before Pdf with tag 3.
constexpr TOutputItem kOutputItems[] = {
    {"Hlp", 0}, {"Html", 1}, {"HtmlHelp (chm)", 2}, {"Doc. papiers", 4}, {"Pdf", 3},
};

}  // namespace

TePublier::TePublier(TPublishPageHost& host, QWidget* parent) : TeCustomForm(parent), host_(host) {
  setObjectName("TePublier");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);

  // Each format button captures its own output value; AskOutput on the Options button reaches
  // PublishAs like any other value.
  const auto publish = [this](int output) {
    return [this, output] { Guarded([this, output] { PublishAs(output); }); };
  };
  // Command names are string literals, so the pointers kept in the closures stay valid.
  const auto run = [this](const char* command) {
    return [this, command] { Guarded([this, command] { host_.Run(command); }); };
  };

  TPageGroup setup = AddPageGroup(this, row, U("Con&figurer"));
  AddPageButton(this, setup, "erbSetup", U("Options"), U("Options de publication en fonction du format"), "O",
                publish(AskOutput));

  TPageGroup format = AddPageGroup(this, row, U("Format"));
  AddPageButton(this, format, "hlp", U("Hlp"), U("Publication HLP"), "L", publish(OutputHlp));
  AddPageButton(this, format, "chm", U("Chm"), U("Publication CHM/HtmlHelp"), "C", publish(OutputChm));
  AddPageButton(this, format, "html", U("Html"), U("Publication xHTML"), "M", publish(OutputHtml));
  AddPageButton(this, format, "pdf", U("Pdf"), U("Publication PDF"), "P", publish(OutputPdf));
  AddPageButton(this, format, "rtf", U("Rtf"), U("Publication RTF"), "R", publish(OutputRtf));

  TPageGroup ftp = AddPageGroup(this, row, U("FTP"));
  AddPageButton(this, ftp, "ftp", U("FTP"), U("Publication sur le WEB du projet HTML"), "T",
                [this] { Guarded([this] { Ftp(); }); });
  AddPageButton(this, ftp, "config_ftp", U("Paramètres"), U("Configurer les paramètres FTP"), QString(),
                run("ExecuteProjectOptions(7)"));

  TPageGroup zip = AddPageGroup(this, row, U("ZIP"));
  AddPageButton(this, zip, "zip", U("Zip"), U("Archiver le projet html dans un zip"), "Z",
                run("CrerunearchiveZIPduprojetHtml1Click"));

  // Both menus are children of the page and built once; the folder handler computes its path only
  // when an item is chosen, so it follows the current profile and language.
  viewMenu_ = MakeOutputMenu("showaideMenu", [this](int tag) { host_.ViewOutput(tag); });
  folderMenu_ = MakeOutputMenu("erepMenu", [this](int tag) { host_.OpenFolder(OutputFolderOf(tag)); });
  TPageGroup view = AddPageGroup(this, row, U("Visualiser"));
  AddPageButton(this, view, "navweb", U("Navigateur"),
                U("Visualiser le fichier HTML dans un navigateur externe- Pour sélectionner votre navigateur Web, "
                  "passez par \"Varnel - Configurer - Outils \""),
                "N", run("cmdTesterHTMLClick"));
  AddPageButton(this, view, "showaide", U("Aide"), U("Afficher l'aide générée"), "V",
                [this] { viewMenu_->popup(QCursor::pos()); });
  AddPageButton(this, view, "erep", U("Répertoire"), U("Afficher le répertoire de l'aide générée"), QString(),
                [this] { folderMenu_->popup(QCursor::pos()); });

  TPageGroup check = AddPageGroup(this, row, U("Contrôler"));
  AddPageButton(this, check, "rapport", U("Rapport de publication"),
                U("Voir le rapport de publication pour les formats hlp, html et chm"), "1", run("mnInfoProjetClick"));
  AddPageButton(this, check, "showrtf", U("Explorer le fichier rtf"), U("Analyse du fichier rtf généré pour une aide HLP"),
                "2", run("OuvrirRTFen1Click"));
  ckdebug_ = new QCheckBox(U("Mode &débogage"), check.Panel);
  ckdebug_->setObjectName("ckdebug");
  ckdebug_->setToolTip(U("Afficher les messages"));
  ckdebug_->setChecked(host_.DebugMode());
  check.Add(ckdebug_);
  connect(ckdebug_, &QCheckBox::toggled, this, [this](bool on) { Guarded([this, on] { host_.SetDebugMode(on); }); });
  AddKeyTip(ckdebug_, "D", &TeCustomForm::ToggleCheckKeyTip);

  TPageGroup profiles = AddPageGroup(this, row, U("Profils"));
  // The box is refilled after the manager closes, also when it reported a std::exception, so added
  // or deleted profiles appear and the choice returns to "(defaut)".
  AddPageButton(this, profiles, "gererprofil", U("Gérer profils"), U("Gérer les profils"), "F", [this] {
    Guarded([this] { host_.ManageProfiles(); });
    FillProfiles();
  });
  profils_ = new QComboBox(profiles.Panel);
  profils_->setObjectName("profils");
  profils_->setToolTip(U("Profil de publication"));
  profils_->setMinimumContentsLength(12);
  profiles.Add(profils_);
  row->addStretch();
  FillProfiles();
}

QMenu* TePublier::MakeOutputMenu(const char* name, const std::function<void(int)>& chosen) {
  auto* menu = new QMenu(this);
  menu->setObjectName(name);
  for (const TOutputItem& item : kOutputItems) {
    QAction* action = menu->addAction(U(item.Caption));
    action->setData(item.Tag);
    const int tag = item.Tag;
    // chosen is copied into each closure, since the caller's function object is only a reference
    // that need not outlive this call.
    connect(action, &QAction::triggered, this, [this, chosen, tag] { Guarded([&] { chosen(tag); }); });
  }
  return menu;
}

void TePublier::FillProfiles() {
  // Clearing and refilling puts the default entry at index 0 and selects it.
  profils_->clear();
  profils_->addItem(U(kNoProfile));
  for (const std::string& name : host_.ProfileNames()) profils_->addItem(AnsiToQString(name));
  profils_->setCurrentIndex(0);
}

std::string TePublier::ChosenProfile() const {
  const std::string text = QStringToAnsi(profils_->currentText());
  return text == kNoProfile ? std::string() : text;
}

void TePublier::WithChosenProfile(const std::function<void()>& action) {
  const std::string profile = ChosenProfile();
  // The profile is active for this action alone: it goes whatever the
  // action's end, before an error reaches the caller.
  try {
    // Activation sits inside the try, so a failing activation also gets the reset below.
    host_.ActivateProfile(profile);
    action();
  } catch (...) {
    // The reset has its own try so a second failure cannot replace the action's error; the box is
    // then reset and the original exception rethrown.
    try {
      host_.ActivateProfile(std::string());
    } catch (...) {
      // The action's own error is the one the author must see.
    }
    profils_->setCurrentIndex(0);
    throw;
  }
  // On success the same reset runs outside any try, so an error from it goes to the caller.
  host_.ActivateProfile(std::string());
  profils_->setCurrentIndex(0);
}

void TePublier::PublishAs(int output) {
  // The before and after hooks run without the profile, around the profiled publication only.
  host_.BeforePublication();
  WithChosenProfile([this, output] { host_.PublishProject(output); });
  host_.AfterPublication();
}

void TePublier::Ftp() {
  WithChosenProfile([this] { host_.Run("PFtpClick"); });
}

std::string TePublier::OutputFolderOf(int tag) const {
  std::string prefix;
  // Example: code "fr-FR", profile "web", tag 1 gives ProjectFolder() + "fr/web/HTML/"; without a
  // language code or a profile those parts are left out.
  if (const std::string code = host_.LanguageCode(); !code.empty()) prefix += code.substr(0, 2) + "/";
  if (const std::string profile = ChosenProfile(); !profile.empty()) prefix += profile + "/";
  const char* folder = "";
  switch (tag) {
    // Tag 0 goes to HLP32 or HLP16 by WinHelp32; an unknown tag yields the prefix folders alone.
    case 0: folder = host_.WinHelp32() ? "HLP32/" : "HLP16/"; break;
    case 1: folder = "HTML/"; break;
    case 2: folder = "HTMLHELP/"; break;
    case 3: folder = "PDF/"; break;
    case 4: folder = "rtf/"; break;
    default: break;
  }
  return host_.ProjectFolder() + prefix + folder;
}

void TePublier::Guarded(const std::function<void()>& action) {
  // Only std::exception is caught and shown; any other exception passes on to the caller.
  try {
    action();
  } catch (const std::exception& e) {
    host_.ShowError(e.what());
  }
}
