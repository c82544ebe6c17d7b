/*
 * Edits a project's named publication profiles, each held as INI text in ini_. profilChange saves
 * the current profile with SaveEditedProfile, switches edited_ to the combo's selection and
 * refills the fields with LoadEditedProfile, which falls back to the application INI and the
 * project's defaults for keys the profile lacks. pFormatClick lends the profile's values to the
 * project's section of the application INI while EditPublishOptions runs, then restores that
 * section. ManageProfiles stores the list of names and the fields of the profile being edited only
 * when the dialog is accepted.
 */
#include "mainwindow/ribbon/profile_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/vcl/classes.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/text_scramblers.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return AnsiToQString(text); }
std::string A(const QString& text) { return QStringToAnsi(text); }

// The profile section for keys that belong to the profile alone (conditions, restore point,
// theme); the publication keys go under the project's own section.
const char* const kProps = "proprietes";

// Empty lines are dropped; lines made only of spaces are kept.
std::vector<std::string> Lines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i)
    if (!list[i].empty()) lines.push_back(list[i]);
  return lines;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& hint = QString()) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  if (!hint.isEmpty()) edit->setToolTip(hint);
  return edit;
}

}  // namespace

// ini_ is built with an empty file name, and this dialog only fills it through SetText and reads
// it through GetText.
TFProfil::TFProfil(TProfileProject& project, QWidget* parent)
    : QDialog(parent), project_(project), ini_(std::make_unique<TIniFile32>(std::string())) {
  setObjectName("TFProfil");
  setWindowTitle(U("Gestion des profils"));
  resize(412, 586);
  auto* column = new QVBoxLayout(this);

  auto* top = new QGroupBox(U("Profils"), this);
  auto* topRow = new QHBoxLayout(top);
  profil = new QComboBox(top);
  profil->setObjectName("profil");
  newprofil = Edit(top, "newprofil");
  addprofil = new QPushButton(U("+"), top);
  addprofil->setObjectName("addprofil");
  addprofil->setToolTip(U("Ajouter"));
  killprofil = new QPushButton(U("-"), top);
  killprofil->setObjectName("killprofil");
  killprofil->setToolTip(U("Supprimer"));
  topRow->addWidget(profil, 1);
  topRow->addWidget(newprofil, 1);
  topRow->addWidget(addprofil);
  topRow->addWidget(killprofil);
  column->addWidget(top);
  // The profile names are kept in lower case.
  connect(newprofil, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int at = newprofil->cursorPosition();
    newprofil->setText(text.toLower());
    newprofil->setCursorPosition(at);
  });

  GPA = new QGroupBox(QString(), this);
  GPA->setObjectName("GPA");
  // Disabled until a profile is chosen; profilChange enables it when edited_ is not empty.
  GPA->setEnabled(false);
  column->addWidget(GPA, 1);
  auto* gpaColumn = new QVBoxLayout(GPA);
  auto* sheets = new QTabWidget(GPA);
  gpaColumn->addWidget(sheets);
  auto* sheet = new QWidget(sheets);
  sheets->addTab(sheet, U("Propriétés"));
  auto* sheetColumn = new QVBoxLayout(sheet);

  auto* names = new QGroupBox(U(" Noms "), sheet);
  auto* namesForm = new QFormLayout(names);
  titre = Edit(names, "titre");
  projet = Edit(names, "projet", U("Nom de publication, par défaut celui du projet"));
  namesForm->addRow(U("Titre : "), titre);
  namesForm->addRow(U("Projet : "), projet);
  sheetColumn->addWidget(names);

  pFormat = new QPushButton(U("Paramètrer les formats de publication..."), sheet);
  pFormat->setObjectName("pFormat");
  sheetColumn->addWidget(pFormat);

  auto* ftp = new QGroupBox(U("Transfert FTP"), sheet);
  auto* ftpForm = new QFormLayout(ftp);
  Hostname = Edit(ftp, "Hostname");
  port = Edit(ftp, "port");
  login = Edit(ftp, "login");
  password = Edit(ftp, "password");
  password->setEchoMode(QLineEdit::Password);
  dir = Edit(ftp, "dir", U("Répertoire de destination"));
  ftpForm->addRow(U("Serveur "), Hostname);
  ftpForm->addRow(U("Port"), port);
  ftpForm->addRow(U("Login"), login);
  ftpForm->addRow(U("Mot de passe"), password);
  ftpForm->addRow(U("Répertoire "), dir);
  sheetColumn->addWidget(ftp);

  GroupTheme = new QGroupBox(U("      Thèmes "), sheet);
  GroupTheme->setObjectName("GroupTheme");
  auto* themeForm = new QFormLayout(GroupTheme);
  theme = new QComboBox(GroupTheme);
  theme->setObjectName("theme");
  themeForm->addRow(U("Activer"), theme);
  sheetColumn->addWidget(GroupTheme);

  auto* restore = new QGroupBox(U(" Point de restauration "), sheet);
  auto* restoreForm = new QFormLayout(restore);
  restau = new QComboBox(restore);
  restau->setObjectName("restau");
  restoreForm->addRow(U("Activer"), restau);
  sheetColumn->addWidget(restore);

  sheetColumn->addWidget(new QLabel(U("Conditions ( séparées par ; )"), sheet));
  conditions = Edit(sheet, "conditions");
  sheetColumn->addWidget(conditions);

  auto* version = new QGroupBox(U("       Version "), sheet);
  auto* versionForm = new QFormLayout(version);
  majeure = Edit(version, "majeure");
  mineure = Edit(version, "mineure");
  revision = Edit(version, "revision");
  // At most nine characters, and the event filter keeps the text to digits and handles the step
  // keys.
  for (QLineEdit* e : {majeure, mineure, revision}) {
    e->setMaxLength(9);
    e->installEventFilter(this);
  }
  versionForm->addRow(U("Majeure : "), majeure);
  versionForm->addRow(U("Mineure : "), mineure);
  versionForm->addRow(U("Construction : "), revision);
  officielle = new QCheckBox(version);
  officielle->setObjectName("officielle");
  versionForm->addRow(officielle);
  sheetColumn->addWidget(version);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  ok = new QPushButton(U("Ok"), this);
  ok->setObjectName("ok");
  cancel = new QPushButton(U("Annuler"), this);
  cancel->setObjectName("cancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Themes: "défaut" first when the project has any; otherwise the group goes.
  const std::vector<std::string> themes = Lines(project_.ThemeNames());
  // With no themes the theme combo stays empty, so SaveEditedProfile writes an empty theme.
  if (themes.empty()) {
    GroupTheme->hide();
  } else {
    theme->addItem(Q(MsgDefault()));
    for (const std::string& t : themes) theme->addItem(Q(t));
  }
  // Restore points, newest first, after the none entry.
  std::vector<std::string> comments;
  // comments and restoreNames_ run in parallel: combo row k+1 stands for restoreNames_[k], and row
  // 0 is the none entry added next.
  project_.RestorePoints(comments, restoreNames_);
  restau->addItem(Q("(" + std::string(MsgNone()) + ")"));
  for (const std::string& c : comments) restau->addItem(Q(c));
  officielle->setText(Q(MsgOfficialVersion()));

  for (const std::string& name : project_.ProfileNames()) profil->addItem(Q(name));
  // The first addItem selected row 0 before any connection existed; clearing it leaves edited_
  // empty until the user picks a profile, and profilChange is connected only after the list is
  // filled.
  profil->setCurrentIndex(-1);
  connect(profil, &QComboBox::currentIndexChanged, this, [this] { profilChange(); });
  connect(addprofil, &QPushButton::clicked, this, [this] { addprofilClick(); });
  connect(killprofil, &QPushButton::clicked, this, [this] { killprofilClick(); });
  connect(pFormat, &QPushButton::clicked, this, [this] { pFormatClick(); });

  // Centres the dialog on the mouse, clamped so it never starts above or left of the screen
  // origin.
  const QPoint at = QCursor::pos() - QPoint(width() / 2, height() / 2);
  move(std::max(0, at.x()), std::max(0, at.y()));
}

TFProfil::~TFProfil() = default;

std::string TFProfil::EditedName() const { return edited_; }
// The text of the profile last loaded or saved into ini_.
std::string TFProfil::EditedText() const { return ini_->GetText(); }

void TFProfil::addprofilClick() {
  const QString name = newprofil->text().trimmed().toLower();
  if (name.isEmpty()) return;
  // MatchFixedString ignores case, so an existing name is selected and not added a second time.
  int at = profil->findText(name, Qt::MatchFixedString);
  if (at < 0) {
    profil->addItem(name);
    at = profil->count() - 1;
  }
  // setCurrentIndex emits nothing when the index does not change, so profilChange is called
  // directly; this saves the profile and loads it again.
  if (profil->currentIndex() == at)
    profilChange();
  else
    profil->setCurrentIndex(at);  // runs profilChange
}

void TFProfil::killprofilClick() {
  const int at = profil->currentIndex();
  if (at < 0) return;
  // The profile being edited is kept under its name before it leaves the list
  // (its stored entry stays; only the list loses the name on OK).
  QSignalBlocker quiet(profil);
  profil->removeItem(at);
  // Removing row 2 of 3 selects row 1. Removing the only row gives min(0, -1) = -1: the removed
  // profile is saved, edited_ becomes empty and the fields are disabled.
  profil->setCurrentIndex(std::min(at, profil->count() - 1));
  profilChange();
}

void TFProfil::profilChange() {
  // It must run before edited_ changes, since SaveEditedProfile stores under the old name.
  SaveEditedProfile();
  edited_ = A(profil->currentText());
  GPA->setTitle(Q(edited_));
  LoadEditedProfile();
  GPA->setEnabled(!edited_.empty());
}

// A new profile starts with every line of the project's section of the application INI, plus the
// project's conditions.
std::string TFProfil::NewProfileText() {
  const std::string section = project_.ProjectSection();
  TStringList values;
  project_.AppIni().ReadSectionValues(section, values);
  std::string text = "[" + section + "]\r\n";
  for (int i = 0; i < values.Count(); ++i) text += values[i] + "\r\n";
  text += "[proprietes]\r\nconditions=" + project_.Conditions() + "\r\n";
  return text;
}

void TFProfil::LoadEditedProfile() {
  // Only the conditions are cleared when no profile is chosen; the other fields keep their values
  // but sit in the disabled box.
  conditions->clear();
  if (edited_.empty()) return;
  std::string text = project_.LoadProfile(edited_);
  if (text.empty()) text = NewProfileText();
  ini_->SetText(text);
  const std::string section = project_.ProjectSection();
  TIniFile32& app = project_.AppIni();

  conditions->setText(Q(ini_->ReadString(kProps, "conditions", project_.Conditions())));
  const std::string point = ini_->ReadString(kProps, "restauration", "");
  const auto found = std::find(restoreNames_.begin(), restoreNames_.end(), point);
  // A stored name found at restoreNames_[k] selects row k+1; a name that is empty or unknown
  // selects row 0.
  restau->setCurrentIndex(point.empty() || found == restoreNames_.end()
                              ? 0
                              : static_cast<int>(found - restoreNames_.begin()) + 1);
  // The theme is matched without regard to case; when it is not found the index is -1, leaving no
  // theme selected.
  theme->setCurrentIndex(theme->findText(Q(ini_->ReadString(kProps, "theme", "")), Qt::MatchFixedString));
  projet->setText(Q(ini_->ReadString(section, "NAMEPUB", project_.PublicationName())));
  titre->setText(Q(ini_->ReadString(section, "TITREPRJ", project_.Title())));

  const QStringList parts = Q(project_.ProjectVersion()).split('.');
  // The defaults come from the project's version split on '.': "2.5" gives 2, 5 and "0".
  const auto part = [&parts](int i) { return i < parts.size() ? A(parts[i]) : std::string("0"); };
  majeure->setText(Q(ini_->ReadString(section, "vMaj", part(0))));
  mineure->setText(Q(ini_->ReadString(section, "vMin", part(1))));
  revision->setText(Q(ini_->ReadString(section, "vBuild", part(2))));
  officielle->setChecked(ini_->ReadBool(section, "vpub", false));

  const auto ftp = [&](const char* key, const char* def) {
    // Looks in the profile first, then in the project's section of the application INI, then in
    // its "GFTP" section, then uses the given default.
    return ini_->ReadString(section, key, app.ReadString(section, key, app.ReadString("GFTP", key, def)));
  };
  Hostname->setText(Q(ftp("FTPHOSTNAME", "")));
  port->setText(Q(ftp("FTPPORT", "21")));
  login->setText(Q(ftp("FTPLOGIN", "")));
  dir->setText(Q(ini_->ReadString(section, "FTPDIR", app.ReadString(section, "FTPDIR", ""))));
  // The password is stored through EncryptText and shown through DecryptText; an empty stored
  // value stays empty.
  std::string scrambled = ini_->ReadString(section, "FTPPASSWORD", "");
  if (scrambled.empty()) scrambled = app.ReadString(section, "FTPPASSWORD", app.ReadString("GFTP", "FTPPASSWORD", ""));
  password->setText(Q(scrambled.empty() ? std::string() : DecryptText(scrambled)));
}

void TFProfil::SaveEditedProfile() {
  if (edited_.empty()) return;
  const std::string section = project_.ProjectSection();
  ini_->WriteString(kProps, "conditions", A(conditions->text()));
  const int point = restau->currentIndex();
  // Row 0 (none), or any row with no matching restore name, stores an empty name.
  ini_->WriteString(kProps, "restauration",
                    point <= 0 || point > static_cast<int>(restoreNames_.size())
                        ? std::string()
                        : restoreNames_[static_cast<std::size_t>(point - 1)]);
  ini_->WriteString(kProps, "theme", A(theme->currentText()));
  ini_->WriteString(section, "vMaj", A(majeure->text()));
  ini_->WriteString(section, "vMin", A(mineure->text()));
  ini_->WriteString(section, "vBuild", A(revision->text()));
  ini_->WriteString(section, "vpub", officielle->isChecked() ? "1" : "0");
  ini_->WriteString(section, "NAMEPUB", A(projet->text()));
  ini_->WriteString(section, "TITREPRJ", A(titre->text()));
  ini_->WriteString(section, "FTPHOSTNAME", A(Hostname->text()));
  ini_->WriteString(section, "FTPPORT", A(port->text()));
  ini_->WriteString(section, "FTPLOGIN", A(login->text()));
  ini_->WriteString(section, "FTPPASSWORD", EncryptText(A(password->text())));
  ini_->WriteString(section, "FTPDIR", A(dir->text()));
  project_.SaveProfile(edited_, ini_->GetText());
}

// The profile's options are set with the normal output-type dialog, which
// works on the project's section of the application INI: the section is
// given the profile's values for the time of the dialog, every key found there
// afterwards (also those the dialog added) goes into the profile, and the
// section is put back exactly as it was, whatever happens in between.
void TFProfil::pFormatClick() {
  if (edited_.empty()) return;
  // The fields are saved first, so ini_ holds the values the dialog is about to lend to the
  // application INI.
  SaveEditedProfile();
  TIniFile32& app = project_.AppIni();
  const std::string section = project_.ProjectSection();
  const bool autoSave = app.AutoSave;
  // With AutoSave off, the lent values and the restore below happen in memory; the previous
  // setting comes back at the end of restore.
  app.AutoSave = false;
  TStringList keys;
  app.ReadSection(section, keys);
  std::vector<std::pair<std::string, std::string>> saved;
  for (int i = 0; i < keys.Count(); ++i) saved.emplace_back(keys[i], app.ReadString(section, keys[i], ""));

  // Deletes every key the section did not have before, then writes each saved value back.
  const auto restore = [&] {
    TStringList now;
    app.ReadSection(section, now);
    for (int i = 0; i < now.Count(); ++i) {
      const bool kept = std::any_of(saved.begin(), saved.end(), [&](const auto& kv) { return kv.first == now[i]; });
      if (!kept) app.DeleteKey(section, now[i]);
    }
    for (const auto& [key, value] : saved) app.WriteString(section, key, value);
    app.AutoSave = autoSave;
  };
  try {
    // A key the profile lacks keeps the project's value, so that an older
    // profile does not publish with blank options.
    for (const auto& [key, value] : saved) app.WriteString(section, key, ini_->ReadString(section, key, value));
    project_.EditPublishOptions();
    TStringList after;
    app.ReadSection(section, after);
    // Every key left after the dialog, including keys it added, is copied into the profile.
    for (int i = 0; i < after.Count(); ++i) ini_->WriteString(section, after[i], app.ReadString(section, after[i], ""));
  } catch (...) {
    restore();
    // The section is restored and the exception is passed on; in that case the profile is not
    // saved.
    throw;
  }
  restore();
  project_.SaveProfile(edited_, ini_->GetText());
}

bool TFProfil::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  // Only the three version fields are filtered; other events go to the base class.
  if (edit == nullptr || (edit != majeure && edit != mineure && edit != revision)) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) return true;
    const QString text = key->text();
    // Backspace and printable non-digits are swallowed on key press. A keypad '+' or '-' is
    // therefore never typed, and acts only on release.
    if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0) >= '0' && text.at(0) <= '9')) return true;
    return false;
  }
  if (event->type() == QEvent::KeyRelease && !edit->text().isEmpty()) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool keypad = (key->modifiers() & Qt::KeypadModifier) != 0;
    long long n = edit->text().toLongLong();
    if (key->key() == Qt::Key_Up || (keypad && key->key() == Qt::Key_Plus)) ++n;
    if (key->key() == Qt::Key_Down || (keypad && key->key() == Qt::Key_Minus)) --n;
    // Any key release with text rewrites it as a number from 0 to 32700: "0012" becomes "12", Up
    // on "32700" stays at 32700, and Down on "0" stays at 0.
    n = std::clamp<long long>(n, 0, 32700);
    edit->setText(QString::number(n));
  }
  return QDialog::eventFilter(watched, event);
}

void TFProfil::keyReleaseEvent(QKeyEvent* event) {
  // Escape closes the dialog as a Cancel.
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void ManageProfiles(TProfileProject& project, QWidget* parent) {
  TFProfil form(project, parent);
  // Cancel leaves the name list and the open fields unsaved, but profiles already saved by
  // profilChange or pFormatClick during the dialog stay saved.
  if (form.exec() != QDialog::Accepted) return;
  std::vector<std::string> names;
  // Names are stored in the combo's order, which includes names added and leaves out removed ones.
  for (int i = 0; i < form.profil->count(); ++i) names.push_back(QStringToAnsi(form.profil->itemText(i)));
  project.SetProfileNames(names);
  // The profile being edited has only been saved when the user switched profiles, so its last
  // edits are written here.
  form.SaveEditedProfile();
}
