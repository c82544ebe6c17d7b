/*
 * Designs one ".lst" list file in a script folder. The settings page holds ordered or unordered,
 * the start number, and the CSS class and id of the list and of an optional DIV; the entries page
 * has its tree, caption and link fields run by TObjectEntryTree. Opening another list first writes
 * the open one back, and OK stores the file, under a language-suffixed name when a language is
 * active. Message boxes, topic choice, the CSS and markup editors and translation are all reached
 * through function members set in the constructor. captionEdits_ and linkEdited_ record unsaved
 * typing in the entry fields, so Confirm can ask before saving.
 */
#include "objects/dialogs/list_design.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "objects/dialogs/object_entry_tree.h"
#include "platform/vcl/sysutils.h"
#include "services/dialogs/input_dialog.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "editor/dialogs/topic_choosers.h"
#include "editor/net/translation_client.h"
#include "project/object/vr_project.h"
#include "styles/templates/dialogs/markup_source_editor.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/toolbox_project.h"
#include "services/windows/message_box.h"

namespace {
// The object name lets the box be found with findChild.
QLineEdit* Box(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  return box;
}
// A class box: typed freely, or chosen among the project's class names.
// The combo's edit carries the name, the combo the name + "Classes".
QLineEdit* ClassBox(QWidget* parent, const char* name, const TStringList& classes) {
  // NoInsert keeps typed names out of the list, and index -1 starts with an empty edit. The
  // returned edit belongs to the combo; Combo() gets the combo back for layouts.
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name) + "Classes");
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  for (int i = 0; i < classes.Count(); ++i) combo->addItem(AnsiToQString(classes[i]));
  combo->setCurrentIndex(-1);
  combo->lineEdit()->setObjectName(name);
  return combo->lineEdit();
}
// Valid only for an edit returned by ClassBox, whose parent widget is the combo.
QWidget* Combo(QLineEdit* box) { return box->parentWidget(); }
// Empty when no project folder is known; otherwise the folder with a trailing delimiter, followed
// by "SCRIPT/".
std::string ProjectScriptFolder() {
  const std::string folder = ToolboxProject().ProjectFolder();
  return folder.empty() ? std::string() : IncludeTrailingPathDelimiter(folder) + "SCRIPT/";
}
}  // namespace

// Function-local static; it stays empty until EditListObject accepts a list.
std::string& LastListName() {
  static std::string name;
  return name;
}

TListDesign::TListDesign(const std::string& scriptFolder, QWidget* parent)
    : QDialog(parent), folder_(IncludeTrailingPathDelimiter(scriptFolder)) {
  setObjectName("TListDesign");
  setWindowTitle(AnsiToQString(MsgListDesignCaption()));
  Inform = [](const std::string& text) { ShowMessageDlg(text, mtInformation, mbOK); };
  Ask = [](const std::string& text) { return ShowMessageDlg(text, mtConfirmation, mbYesNo) == mrYes; };
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  names_ = new QComboBox(this);
  names_->setObjectName("ListNames");
  names_->setEditable(true);
  for (const std::string& n : ExistingListNames(folder_)) names_->addItem(AnsiToQString(n));
  names_->setCurrentIndex(-1);
  create_ = DesignButton(this, "Cr\xE9" "er liste", "CreateList");
  // Stays disabled until NameEdited sees a usable name with no existing file.
  create_->setEnabled(false);
  top->addWidget(names_, 1);
  top->addWidget(create_);
  layout->addLayout(top);

  pages_ = new QTabWidget(this);
  auto* settings = new QWidget(pages_);
  auto* form = new QFormLayout(settings);
  unordered_ = new QRadioButton(AnsiToQString("Non ordonn\xE9" "e"), settings);
  unordered_->setObjectName("Unordered");
  ordered_ = new QRadioButton(AnsiToQString("Ordonn\xE9" "e"), settings);
  ordered_->setObjectName("Ordered");
  unordered_->setChecked(true);
  start_ = new QSpinBox(settings);
  start_->setObjectName("Start");
  start_->setRange(0, 99999);
  form->addRow(unordered_);
  form->addRow(ordered_);
  form->addRow(AnsiToQString("D\xE9" "but num\xE9rotation"), start_);
  TStringList classes;
  GetCssClassNames(&classes);
  cssList_ = ClassBox(settings, "CssList", classes);
  idList_ = Box(settings, "IdList");
  auto* listClass = new QHBoxLayout;
  listClass->addWidget(Combo(cssList_), 1);
  QPushButton* editClass = DesignButton(settings, "...", "EditClass");
  listClass->addWidget(editClass);
  form->addRow(AnsiToQString("Classe CSS "), listClass);
  form->addRow("id", idList_);
  div_ = new QCheckBox(AnsiToQString("Placer la liste dans un conteneur (DIV)"), settings);
  div_->setObjectName("Div");
  auto* divGroup = new QGroupBox("DIV", settings);
  auto* divForm = new QFormLayout(divGroup);
  cssDiv_ = ClassBox(divGroup, "CssDiv", classes);
  idDiv_ = Box(divGroup, "IdDiv");
  divForm->addRow(AnsiToQString("Classe CSS "), Combo(cssDiv_));
  divForm->addRow("id", idDiv_);
  // Toggled by the DIV check box through the connection below.
  divGroup->setEnabled(false);
  form->addRow(div_);
  form->addRow(divGroup);
  pages_->addTab(settings, "Liste");

  auto* items = new QWidget(pages_);
  auto* itemsLayout = new QVBoxLayout(items);
  tree_ = new QTreeWidget(items);
  tree_->setObjectName("Entries");
  tree_->setHeaderHidden(true);
  itemsLayout->addWidget(tree_, 1);
  auto* group = new QGroupBox(AnsiToQString("El\xE9" "ment"), items);
  auto* groupForm = new QFormLayout(group);
  const TEntryControls controls = AddEntryControls(group, groupForm, "Item");
  caption_ = controls.Caption;
  link_ = controls.Link;
  QPushButton* add = controls.Add;
  QPushButton* modify = controls.Modify;
  QPushButton* remove = controls.Remove;
  QPushButton* format = DesignButton(group, "...", "FormatCaption");
  format->setToolTip(AnsiToQString("Ouvrir l'\xE9" "diteur de code pour formater le texte"));
  translate_ = DesignButton(group, "Traduire", "Translate");
  controls.CaptionRow->addWidget(format);
  controls.CaptionRow->addWidget(translate_);
  linkTitle_ = new QLabel(group);
  linkTitle_->setObjectName("LinkTitle");
  groupForm->insertRow(2, QString(), linkTitle_);
  itemsLayout->addWidget(group);
  pages_->addTab(items, AnsiToQString("El\xE9ments"));
  layout->addWidget(pages_, 1);

  ok_ = AddConfirmButtons(this, layout);
  // OK stays off until a list is open; OpenList turns it on.
  ok_->setEnabled(false);

  PickTopic = [this] { return ChooseTopic(this, OutlineTopicTitles()); };
  ChooseDropPlace = [this] { return AskDropPlace(this); };
  EditRule = [](const std::string& selector) { EditCssRule(selector); };
  EditMarkup = [this](const std::string& text, std::string& result) {
    return EditMarkupSource(this, text, result, false);
  };
  Translate = [](const std::string& from, const std::string& to, const std::string& text) {
    return TranslateText(from, to, text, "");
  };
  // Languages are set only when a project file is loaded: the first two characters of the first
  // language and the project's language code. Without them, activeLanguage_ stays empty, the
  // translate button is hidden, and SavedFile keeps the plain name.
  if (TkaskVrProject* project = VrProject(); project != nullptr && !project->ProjectFile.empty())
    SetLanguages(project->GetFirstLanguage().substr(0, 2), project->GetLanguageCode());
  entries_ = std::make_unique<TObjectEntryTree>(tree_, caption_, link_, [this](const std::string& t) { Inform(t); });
  entries_->EnableDragAndDrop([this] { return ChooseDropPlace(); });
  connect(controls.PickTopic, &QPushButton::clicked, this, [this] { LinkToTopic(); });
  connect(link_, &QLineEdit::textChanged, this, [this] { ShowLinkTitle(); });
  connect(editClass, &QPushButton::clicked, this, [this] {
    const std::string name = Trim(QStringToAnsi(cssList_->text()));
    if (!name.empty()) EditRule("." + name);
  });
  connect(names_, &QComboBox::editTextChanged, this, [this] { NameEdited(); });
  connect(names_, &QComboBox::activated, this, [this](int i) { OpenList(QStringToAnsi(names_->itemText(i))); });
  connect(create_, &QPushButton::clicked, this, [this] { CreateList(); });
  connect(ordered_, &QRadioButton::toggled, this, [this] { UpdateStart(); });
  connect(div_, &QCheckBox::toggled, divGroup, &QWidget::setEnabled);
  // After add, modify or remove, the entry fields count as saved.
  const auto reset = [this] {
    captionEdits_ = 0;
    linkEdited_ = false;
  };
  connect(add, &QPushButton::clicked, this, [this, reset] {
    entries_->Add("image");
    reset();
  });
  connect(caption_, &QLineEdit::returnPressed, add, &QPushButton::click);
  connect(modify, &QPushButton::clicked, this, [this, reset] {
    entries_->Modify("image");
    reset();
  });
  connect(remove, &QPushButton::clicked, this, [this, reset] {
    entries_->Remove();
    reset();
  });
  // A cancelled edit changes nothing; an accepted one replaces the caption and is applied to the
  // current entry by clicking Modify.
  connect(format, &QPushButton::clicked, this, [this, modify] {
    std::string edited;
    if (!EditMarkup || !EditMarkup(QStringToAnsi(caption_->text()), edited)) return;
    caption_->setText(AnsiToQString(edited));
    modify->click();
  });
  connect(translate_, &QPushButton::clicked, this, [this] {
    const std::string translated =
        Translate ? Translate(firstLanguage_, activeLanguage_, QStringToAnsi(caption_->text())) : std::string();
    if (!translated.empty()) caption_->setText(AnsiToQString(translated));
  });
  connect(caption_, &QLineEdit::textChanged, this, [this] { UpdateTranslate(); });
  // Counts user keystrokes only (textEdited), capped at 3. After a click on an entry (2), one
  // keystroke gives 3; after a reset (0), the first keystroke gives 1. Confirm reads 3 as a modify
  // and 1 as an add.
  connect(caption_, &QLineEdit::textEdited, this, [this] { captionEdits_ = std::min(captionEdits_ + 1, 3); });
  connect(link_, &QLineEdit::textEdited, this, [this] { linkEdited_ = true; });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    entries_->Show(item);
    captionEdits_ = 2;
    linkEdited_ = false;
  });
  // Confirm returns false when no list is open, and the dialog then stays open.
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (Confirm()) accept();
  });
  UpdateStart();
  UpdateTranslate();
  resize(460, 520);
}

TListDesign::~TListDesign() = default;

void TListDesign::LinkToTopic() {
  // An empty title means no choice was made, and the link stays as it was.
  const std::string title = PickTopic ? PickTopic() : std::string();
  if (title.empty()) return;
  // A title may carry a bookmark after '>'.
  const std::size_t mark = title.find('>');
  const int record = ToolboxProject().TopicRecord(title.substr(0, mark));
  if (record < 0) return;
  // For example, "Intro>top" with record 12 gives "@12>top"; a title without '>' gives "@12". An
  // unknown title (record < 0) changes nothing.
  link_->setText(AnsiToQString("@" + std::to_string(record) + (mark == std::string::npos ? "" : title.substr(mark))));
  // The new link is applied to the current entry, so the fields count as saved afterwards.
  entries_->Modify("image");
  captionEdits_ = 0;
  linkEdited_ = false;
}

void TListDesign::ShowLinkTitle() { linkTitle_->setText(AnsiToQString(TopicTitleOfLink(QStringToAnsi(link_->text())))); }

void TListDesign::UpdateStart() { start_->setVisible(ordered_->isChecked()); }

void TListDesign::SetLanguages(const std::string& first, const std::string& active) {
  firstLanguage_ = first;
  activeLanguage_ = active;
  UpdateTranslate();
}

// A caption holding a code's end is not sent for translation: the service
// would translate the code's words too.
void TListDesign::UpdateTranslate() {
  // Also hidden when no language is active.
  translate_->setVisible(!activeLanguage_.empty() && QStringToAnsi(caption_->text()).find(")>>") == std::string::npos);
}

std::string TListDesign::SavedFile() const {
  // For example, file_ "/s/menu.lst" with active language "en" gives "/s/menu.en.lst"; with no
  // language the path is returned unchanged.
  if (file_.empty() || activeLanguage_.empty()) return file_;
  return ExtractFilePath(file_) + ChangeFileExt(ExtractFileName(file_), "") + "." + activeLanguage_ + ".lst";
}

void TListDesign::NameEdited() {
  const std::string name = SafeListName(QStringToAnsi(names_->currentText()));
  create_->setEnabled(!name.empty() && !FileExists(folder_ + name + ".lst"));
}

void TListDesign::CreateList() {
  const std::string name = SafeListName(QStringToAnsi(names_->currentText()));
  if (name.empty()) return;
  // The name is added to the combo only once, even when it is created again.
  if (names_->findText(AnsiToQString(name)) < 0) names_->addItem(AnsiToQString(name));
  OpenList(name);
}

bool TListDesign::OpenList(const std::string& listName) {
  const std::string name = SafeListName(listName);
  if (name.empty()) return false;
  // The open list is written to its base file before another one is loaded.
  if (!file_.empty()) WriteList();
  // Clearing file_ and disabling OK first means a failed load leaves no list open.
  file_.clear();
  ok_->setEnabled(false);
  const std::string path = folder_ + name + ".lst";
  TObjectFileLoad load;
  // On failure, LoadDesignedFile reports through Inform and the function answers false.
  if (!LoadDesignedFile(document_, path, kListRoot, Inform, load)) return false;
  file_ = path;
  pages_->setTabText(0, AnsiToQString(name));
  // Remembers the list's folder under CONFIG/listdir when the application ini is available.
  if (GetAppIni() != nullptr) GetAppIni()->WriteString("CONFIG", "listdir", ExtractFilePath(path));
  ReadList();
  ok_->setEnabled(true);
  NameEdited();
  return true;
}

void TListDesign::ReadList() {
  const TListSettings s = ReadListSettings(document_);
  (s.Ordered ? ordered_ : unordered_)->setChecked(true);
  div_->setChecked(s.Div);
  cssDiv_->setText(AnsiToQString(s.CssDiv));
  idDiv_->setText(AnsiToQString(s.IdDiv));
  cssList_->setText(AnsiToQString(s.CssList));
  idList_->setText(AnsiToQString(s.IdList));
  start_->setValue(s.Start);
  // Entries are loaded under the file's base name without its extension.
  entries_->Load(ChangeFileExt(ExtractFileName(file_), ""), ReadObjectEntries(document_));
  UpdateStart();
}

void TListDesign::WriteList() { Store(file_); }

// An empty path writes nothing. The controls are copied into document_ first, then the document is
// saved.
void TListDesign::Store(const std::string& path) {
  if (path.empty()) return;
  WriteListSettings(document_, {ordered_->isChecked(), div_->isChecked(), QStringToAnsi(cssDiv_->text()),
                                QStringToAnsi(idDiv_->text()), QStringToAnsi(cssList_->text()),
                                QStringToAnsi(idList_->text()), start_->value()});
  WriteObjectEntries(document_, entries_->Entries());
  SaveObjectFile(document_, path);
}

bool TListDesign::Confirm() {
  if (file_.empty()) return false;
  // A changed link, or a caption edited after showing an entry, is offered as a modify. Exactly
  // one keystroke since a reset is offered as a new entry.
  if ((linkEdited_ || captionEdits_ == 3) && Ask(MsgSaveChanges())) entries_->Modify("image");
  if (captionEdits_ == 1 && Ask(MsgSaveChanges())) entries_->Add("image");
  // Unlike WriteList, this saves under SavedFile, so with an active language the base file stays
  // as last written.
  Store(SavedFile());
  return true;
}

std::string EditListObject(const std::string& path) {
  const std::string folder = ProjectScriptFolder();
  // Uses the project's SCRIPT folder, or else the folder of the given path.
  TListDesign design(folder.empty() ? ExtractFilePath(path) : folder);
  PlaceFormNearMouse(&design, 0, 0);
  if (!path.empty()) {
    // Types the path's base name into the names box; CreateList then opens that list or starts it.
    design.findChild<QComboBox*>("ListNames")->setEditText(AnsiToQString(ChangeFileExt(ExtractFileName(path), "")));
    design.CreateList();
  }
  // Cancelling, or accepting with no list, returns an empty text.
  if (design.exec() != QDialog::Accepted || design.ListFile().empty()) return {};
  // Records the saved file's name before building the REF code from its display name.
  LastListName() = ExtractFileName(design.SavedFile());
  return "<<REF(" + GetScriptDisplayName(design.SavedFile()) + ")>>";
}

std::string SaveLinesAsList(const std::string& name, const std::string& cssClass, const std::string& type,
                            const std::string& lines) {
  std::string chosen = name;
  if (chosen.empty()) {
    chosen = "liste";
    // The answer counts even when the author cancels: the name stays "liste".
    InputTextDialog(nullptr, MsgListDesignCaption(), MsgListName(), "", 255, chosen);
    // A blank answer also falls back to "liste".
    if (Trim(chosen).empty()) chosen = "liste";
  }
  // The lines are written into the project's script folder, and the result comes straight from
  // WriteLinesAsList.
  return WriteLinesAsList(ProjectScriptFolder(), chosen, cssClass, type, lines);
}
