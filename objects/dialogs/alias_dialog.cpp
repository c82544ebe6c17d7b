/*
 * Runs the alias manager dialog. Each line of the alias list is "name|code", and the dialog shows
 * one line at a time in two fields, picked from a horizontal strip of names. Before the dialog
 * moves to another alias, closes, or creates one, StoreShown writes the shown fields back into the
 * line. The `switching_` flag keeps strip changes made by code from triggering that store.
 * RunAliasDialog opens the dialog on the list of StoreLists(), and a file-level flag keeps a
 * second run from starting while one is open. On "&Valider" it returns the shown name as a
 * "<<name>>" code.
 */
#include "objects/dialogs/alias_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStringList>
#include <QVBoxLayout>

#include "editor/lookups/alias_lookup.h"
#include "objects/dialogs/library_object_dialog.h"
#include "objects/dialogs/small_object_values.h"
#include "project/store/topic_store.h"
#include "services/messages/message_table.h"
#include "services/messages/translation.h"
#include "services/projects/topic_rendering.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {
// This help page is pushed while the dialog exists and popped by its destructor.
constexpr const char* kAliasHelpPage = "html/objets_supplementaires.htm#ALIAS";
// The alias to show first. RunAliasDialog sets it when its argument names an existing alias.
std::string gAliasInUse;
// Set for the length of RunAliasDialog; while it is set, a second call returns an empty text at
// once.
bool gAliasManagerOpen = false;

int IndexOfName(const TStringList& aliases, const std::string& name) {
  // Compares the trimmed name part exactly, with case; returns -1 when no line matches.
  for (int i = 0; i < aliases.Count(); ++i)
    if (TrimText(AliasLineName(aliases[i])) == name) return i;
  return -1;
}

QPushButton* AliasButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}
}  // namespace

// A list widget set up to act as a tab strip: one row, left to right, with no wrapping. Its height
// fits one line of text plus a horizontal scrollbar and a margin.
TAliasStrip::TAliasStrip(QWidget* parent) : QListWidget(parent) {
  setObjectName("Onglets");
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSpacing(1);
  setFixedHeight(fontMetrics().height() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
}

void TAliasStrip::SetNames(const QStringList& names) {
  clear();
  addItems(names);
}

QString TAliasStrip::tabText(int index) const {
  const QListWidgetItem* it = item(index);
  // An index outside the list gives an empty text; setTabText ignores one.
  return it != nullptr ? it->text() : QString();
}

void TAliasStrip::setTabText(int index, const QString& text) {
  if (QListWidgetItem* it = item(index)) it->setText(text);
}

const std::string& AliasInUse() { return gAliasInUse; }
void SetAliasInUse(const std::string& name) { gAliasInUse = name; }

Tfalias::Tfalias(QWidget* owner, TStringList& aliases, const std::string& inUse)
    : QDialog(owner), aliases_(aliases) {
  setObjectName("falias");
  setWindowTitle(QStringLiteral("Gestion des Alias"));
  // The actions reach the object chooser, the tag editor and message boxes through these
  // callbacks, and each use checks that the callback is set. Kind 0 goes back to the chooser
  // instead of an editor.
  chooseObject = [this] { return ChooseLibraryObject(this); };
  editObject = [this](int kind, const std::string& code) {
    return kind == 0 ? ChooseLibraryObject(this) : ObjectTagEditor().EditObjectTag(kind, code);
  };
  confirm = [](const std::string& question) {
    return ShowMessageDlg(question, mtConfirmation, mbYesNo) == mrYes;
  };
  warn = [](const std::string& message) { ShowMessageDlg(message, mtWarning, mbOK); };

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  auto* fields = new QGridLayout();
  fields->addWidget(new QLabel(QStringLiteral("Alias : "), this), 0, 0);
  Alias_Nom = new QLineEdit(this);
  Alias_Nom->setObjectName("Alias_Nom");
  fields->addWidget(Alias_Nom, 0, 1, 1, 2);
  fields->addWidget(new QLabel(QStringLiteral("Objet :"), this), 1, 0);
  Objet = new QLineEdit(this);
  Objet->setObjectName("Objet");
  Objet->setMinimumWidth(360);
  fields->addWidget(Objet, 1, 1, 1, 2);
  NouvelObjet = AliasButton(this, "NouvelObjet", QStringLiteral("&Nouvel Objet"));
  ModifierObjet = AliasButton(this, "ModifierObjet", QStringLiteral("&Modifier l'Objet"));
  ModifierObjet->setToolTip(QString::fromUtf8("Ouvrir l'Editeur spécifique à l'objet"));
  fields->addWidget(NouvelObjet, 2, 1);
  fields->addWidget(ModifierObjet, 2, 2);
  left->addLayout(fields);
  Onglets = new TAliasStrip(this);
  QStringList names;
  names.reserve(aliases_.Count());
  for (int i = 0; i < aliases_.Count(); ++i) names.append(AnsiToQString(AliasLineName(aliases_[i])));
  Onglets->SetNames(names);
  left->addWidget(Onglets);
  auto* aliasButtons = new QHBoxLayout();
  CreerAlias = AliasButton(this, "CreerAlias", QStringLiteral("&Creer un Alias"));
  SupprimerAlias = AliasButton(this, "SupprimerAlias", QStringLiteral("&Supprimer l'Alias"));
  aliasButtons->addWidget(CreerAlias);
  aliasButtons->addWidget(SupprimerAlias);
  aliasButtons->addStretch();
  left->addLayout(aliasButtons);
  left->addStretch();
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout();
  auto* preview = new QGroupBox(QString::fromUtf8("Aperçu"), this);
  preview->setObjectName("GroupBox1");
  auto* previewLayout = new QVBoxLayout(preview);
  Apercu = new QLabel(preview);
  Apercu->setObjectName("Apercu");
  Apercu->setAlignment(Qt::AlignCenter);
  Apercu->setMinimumSize(160, 120);
  previewLayout->addWidget(Apercu);
  right->addWidget(preview, 1);
  Valider = AliasButton(this, "Valider", QStringLiteral("&Valider"));
  Quitter = AliasButton(this, "Quitter", QStringLiteral("&Quitter"));
  Aide = AliasButton(this, "Aide", QStringLiteral("Aide"));
  right->addWidget(Valider);
  right->addWidget(Quitter);
  right->addWidget(Aide);
  layout->addLayout(right);

  // The alias in use is found by its trimmed name. If it is not found, the first alias is shown.
  int first = 0;
  if (!inUse.empty())
    for (int i = 0; i < aliases_.Count(); ++i)
      if (TrimText(AliasLineName(aliases_[i])) == TrimText(inUse)) {
        first = i;
        break;
      }
  if (aliases_.Count() > 0) {
    // The flag keeps TabChanged out of the selection; Show is then called directly.
    switching_ = true;
    Onglets->setCurrentIndex(first);
    switching_ = false;
    Show(first);
  }
  SupprimerAlias->setEnabled(aliases_.Count() > 0);

  connect(Onglets, &QListWidget::currentRowChanged, this, [this](int index) { TabChanged(index); });
  connect(Objet, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
  connect(NouvelObjet, &QPushButton::clicked, this, [this] { NewObject(); });
  connect(ModifierObjet, &QPushButton::clicked, this, [this] { EditObject(); });
  connect(CreerAlias, &QPushButton::clicked, this, [this] { CreateAlias(); });
  connect(SupprimerAlias, &QPushButton::clicked, this, [this] { DeleteAlias(); });
  connect(Valider, &QPushButton::clicked, this, [this] { done(1); });
  connect(Quitter, &QPushButton::clicked, this, [this] { done(2); });
  connect(Aide, &QPushButton::clicked, this, [] {
    if (TkaskF1* help = HelpTopics()) help->ShowTopic();
  });
  // `pushedHelp_` records the push so that the destructor pops only a topic this dialog pushed.
  if (TkaskF1* help = HelpTopics()) {
    help->PushTopic(kAliasHelpPage);
    pushedHelp_ = true;
  }
  // Show ran before textChanged was connected, so the preview must be drawn here once.
  UpdatePreview();
  TranslateForm(this);
  resize(640, 300);
  CenterControlOnMouse(this);
}

Tfalias::~Tfalias() {
  if (TkaskF1* help = HelpTopics(); help != nullptr && pushedHelp_) help->PopTopic();
}

void Tfalias::Show(int index) {
  // `shown_` is kept even when out of range; StoreShown then has nothing to write. A line with no
  // "|" is all name, with an empty code.
  shown_ = index;
  if (index < 0 || index >= aliases_.Count()) {
    Alias_Nom->clear();
    Objet->clear();
    return;
  }
  const std::string& line = aliases_[index];
  const std::size_t bar = line.find('|');
  Alias_Nom->setText(AnsiToQString(line.substr(0, bar)));
  Objet->setText(AnsiToQString(bar == std::string::npos ? std::string() : line.substr(bar + 1)));
}

bool Tfalias::StoreShown() {
  // Returns true when there is nothing to write or the line is unchanged. It returns false,
  // leaving the line as it was, when either field is empty or the name is refused. Only a refusal
  // sets `refused_`, so an empty code does not hold the dialog open.
  if (shown_ < 0 || shown_ >= aliases_.Count()) return true;
  const std::string name = QStringToAnsi(Alias_Nom->text());
  const std::string code = QStringToAnsi(Objet->text());
  if (name.empty() || code.empty()) return false;
  const std::string line = name + "|" + code;
  if (aliases_[shown_] == line) return true;
  // A name left as it was is not questioned: a list written before names
  // were checked keeps working.
  if (const std::string refused = name == AliasLineName(aliases_[shown_]) ? std::string()
                                                                          : CheckAliasName(aliases_, shown_, name);
      !refused.empty()) {
    refused_ = true;
    if (warn) warn(refused);
    return false;
  }
  aliases_.Put(shown_, line);
  // The strip shows the stored name at once.
  Onglets->setTabText(shown_, AnsiToQString(name));
  return true;
}

void Tfalias::TabChanged(int index) {
  if (switching_) return;
  // The result is ignored, so the switch always happens; the fields of a refused or empty entry
  // are replaced by those of the new alias.
  StoreShown();
  Show(index);
  SupprimerAlias->setEnabled(aliases_.Count() > 0);
}

void Tfalias::UpdatePreview() {
  QImage picture;
  const std::string code = QStringToAnsi(Objet->text());
  // An empty code, a render that fails, or an empty image shows the text instead of a picture.
  if (!code.empty() && RenderTopicToBitmap(code, picture) && !picture.isNull()) {
    Apercu->setText(QString());
    Apercu->setPixmap(QPixmap::fromImage(picture));
    return;
  }
  Apercu->setPixmap(QPixmap());
  Apercu->setText(QString::fromUtf8("Modèle non disponible"));
}

void Tfalias::NewObject() {
  const std::string code = chooseObject ? chooseObject() : std::string();
  // An empty answer, such as a cancelled choice, leaves the field as it was.
  if (!code.empty()) Objet->setText(AnsiToQString(code));
}

void Tfalias::EditObject() {
  const std::string code = QStringToAnsi(Objet->text());
  // The kind comes from the code itself, and an edit that returns empty changes nothing.
  const std::string edited = editObject ? editObject(AliasObjectKind(code), code) : std::string();
  if (!edited.empty()) Objet->setText(AnsiToQString(edited));
}

void Tfalias::CreateAlias() {
  StoreShown();
  // "Alias" and the new count; past it when an alias of that name remains
  // from earlier deletions, so that the new name finds the new line.
  int number = aliases_.Count() + 1;
  while (IndexOfName(aliases_, "Alias" + std::to_string(number)) >= 0) ++number;
  // With 3 aliases the new one is "Alias4", or "Alias5" when "Alias4" already exists. Its line
  // starts with an empty code.
  const std::string name = "Alias" + std::to_string(number);
  aliases_.Add(name + "|");
  switching_ = true;
  Onglets->addTab(AnsiToQString(name));
  Onglets->setCurrentIndex(aliases_.Count() - 1);
  switching_ = false;
  Show(aliases_.Count() - 1);
  SupprimerAlias->setEnabled(true);
}

void Tfalias::DeleteAlias() {
  if (shown_ < 0 || shown_ >= aliases_.Count()) return;
  if (confirm && !confirm(MsgDeleteAliasQuery())) return;
  const int removed = shown_;
  aliases_.Delete(removed);
  switching_ = true;
  Onglets->removeTab(removed);
  // The alias before the deleted one is shown next, or the new first one when index 0 was deleted,
  // or none (-1) when the list is empty. Deleting index 2 of 4 shows index 1.
  const int next = aliases_.Count() == 0 ? -1 : removed == 0 ? 0 : removed - 1;
  Onglets->setCurrentIndex(next);
  switching_ = false;
  Show(next);
  SupprimerAlias->setEnabled(aliases_.Count() > 0);
}

void Tfalias::done(int result) {
  // "&Valider" on a refused name stays open: the code returned would name
  // another alias, or none.
  refused_ = false;
  // Runs for every result, so "&Quitter" also writes the shown fields; only a "&Valider" after a
  // refusal stays open.
  StoreShown();
  if (result == 1 && refused_) return;
  QDialog::done(result);
}

void Tfalias::keyPressEvent(QKeyEvent* event) {
  // Escape quits and Return or Enter validates, both through done so that the shown fields are
  // stored first.
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    done(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

std::string RunAliasDialog(QWidget* owner, const std::string& args) {
  if (gAliasManagerOpen) return {};
  // Only an argument naming an existing alias replaces the alias in use.
  if (IndexOfAlias(args) >= 0) gAliasInUse = TrimText(args);
  // Released however the form ends, an exception included.
  struct TOpenMark {
    TOpenMark() { gAliasManagerOpen = true; }
    ~TOpenMark() { gAliasManagerOpen = false; }
  } mark;
  Tfalias form(owner, StoreLists().Bullets, gAliasInUse);
  // Only "&Valider" or Return closes with 1; any other close returns an empty text.
  if (form.exec() != 1) return {};
  // The name is read from the field at close, the one StoreShown last checked.
  return "<<" + QStringToAnsi(form.Alias_Nom->text()) + ">>";
}
