/*
 * Builds the menu designer: a file box, a look group (style, font, size and units, depth, four
 * colours, left border), an entry outline with caption and link controls, and the confirm buttons.
 * OpenMenu checks a file through LoadDesignedFile, copies its XML into document_ and then fills
 * the widgets through ReadMenu, or starts an empty entry list when no menu was loaded. The OK
 * button runs WriteMenu, which puts the widget values and the entries back into document_ and
 * saves it under the file box's path. EditMenuObject turns a reference into a path, runs the
 * dialog modally and returns a REF code for the saved file.
 */
#include "objects/dialogs/menu_design.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/dialogs/topic_choosers.h"
#include "objects/dialogs/colour_dialog.h"
#include "objects/dialogs/object_entry_tree.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/toolbox_project.h"
#include "services/windows/message_box.h"

namespace {
// An editable box, so a unit that MenuSizeUnits does not list can still be typed; ReadMenu and the
// defaults select a unit with setCurrentText.
QComboBox* Units(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  for (const std::string& u : MenuSizeUnits()) box->addItem(AnsiToQString(u));
  return box;
}
}  // namespace

// A function-local static: one string for the whole program, made on the first call and set by
// EditMenuObject after each save.
std::string& LastMenuName() {
  static std::string name;
  return name;
}

// Inform is set first because the entry tree's callback calls it, and entries_ is built only after
// tree_, caption_ and link_ exist because it is handed them.
TMenuDesign::TMenuDesign(QWidget* parent) : QDialog(parent) {
  setObjectName("TMenuDesign");
  setWindowTitle(AnsiToQString(MsgListDesignCaption()));
  Inform = [](const std::string& text) { ShowMessageDlg(text, mtInformation, mbOK); };
  // A menu that was never opened is still saved with the menu root.
  document_.SetName(kMenuRoot);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  file_ = new QLineEdit(this);
  file_->setObjectName("MenuFile");
  QPushButton* browse = DesignButton(this, MsgBrowse(), "Browse");
  top->addWidget(file_, 1);
  top->addWidget(browse);
  layout->addLayout(top);

  auto* look = new QGroupBox("Style", this);
  auto* form = new QFormLayout(look);
  office_ = new QRadioButton("Office", look);
  office_->setObjectName("Office");
  classic_ = new QRadioButton("Classique", look);
  classic_->setObjectName("Classic");
  tree_style_ = new QRadioButton("Arbre", look);
  tree_style_->setObjectName("Tree");
  // The Tree button stays hidden, but WriteMenu stores the Tree style whenever neither Office nor
  // Classic is checked, as on a new menu before a style is picked.
  tree_style_->setVisible(false);
  vertical_ = new QCheckBox("Vertical", look);
  vertical_->setObjectName("Vertical");
  form->addRow(office_);
  form->addRow(classic_);
  form->addRow(vertical_);
  font_ = new QLineEdit(look);
  font_->setObjectName("Font");
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(font_, 1);
  QPushButton* chooseFont = DesignButton(look, "choisir...", "ChooseFont");
  fontRow->addWidget(chooseFont);
  form->addRow("Police", fontRow);
  size_ = new QSpinBox(look);
  size_->setObjectName("FontSize");
  size_->setRange(0, 1000);
  size_->setSingleStep(2);
  form->addRow("Taille", size_);
  unit_ = Units(look, "FontUnit");
  form->addRow(AnsiToQString("unit\xE9"), unit_);
  depth_ = new QSpinBox(look);
  depth_->setObjectName("Depth");
  // QSpinBox clamps values set outside the range, so a depth of 12 read from a file shows as 9.
  depth_->setRange(1, 9);
  form->addRow("Profondeur du menu", depth_);
  auto* colours = new QHBoxLayout;
  const char* names[4] = {"Background", "Active", "Bar", "FontColour"};
  const std::string captions[4] = {"Arri\xE8re-plan", "S\xE9lection", "Barre de menu", "Couleur"};
  // The captured index ties each button to its slot in Colours; a cancelled colour dialog leaves
  // the old colour.
  for (int i = 0; i < 4; ++i) {
    QPushButton* b = DesignButton(look, captions[i], names[i]);
    connect(b, &QPushButton::clicked, this, [this, i] {
      TkaskColor dialog(this);
      dialog.SetColor(Colours[i]);
      if (dialog.Execute()) Colours[i] = dialog.GetColor();
    });
    colours->addWidget(b);
  }
  form->addRow(colours);
  borderGroup_ = new QGroupBox("Bordure gauche", look);
  auto* borderForm = new QFormLayout(borderGroup_);
  border_ = new QSpinBox(borderGroup_);
  border_->setObjectName("BorderWidth");
  border_->setRange(0, 1000);
  border_->setSingleStep(2);
  borderUnit_ = Units(borderGroup_, "BorderUnit");
  borderForm->addRow("Largeur", border_);
  borderForm->addRow(AnsiToQString("unit\xE9"), borderUnit_);
  form->addRow(borderGroup_);
  layout->addWidget(look);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName("Entries");
  tree_->setHeaderHidden(true);
  layout->addWidget(tree_, 1);
  auto* entry = new QFormLayout;
  const TEntryControls controls = AddEntryControls(this, entry, "Titre");
  caption_ = controls.Caption;
  link_ = controls.Link;
  QPushButton* add = controls.Add;
  QPushButton* modify = controls.Modify;
  QPushButton* remove = controls.Remove;
  layout->addLayout(entry);

  ok_ = AddConfirmButtons(this, layout);

  PickTopic = [this] { return ChooseTopic(this, OutlineTopicTitles()); };
  // Stand-in: the platform's font dialog gives one family; the font-family
  // chooser of the style tools will give a family list.
  ChooseFontFamily = [this] {
    bool ok = false;
    // The dialog opens on the first family of the comma list, so "Verdana, Arial" starts it on
    // "Verdana".
    const QFont font = QFontDialog::getFont(&ok, QFont(font_->text().section(',', 0, 0).trimmed()), this);
    return ok ? QStringToAnsi(font.family()) : std::string();
  };
  // The lambda calls Inform when a message comes, so a later replacement of Inform also reaches
  // the entry tree.
  entries_ = std::make_unique<TObjectEntryTree>(tree_, caption_, link_, [this](const std::string& t) { Inform(t); });
  connect(controls.PickTopic, &QPushButton::clicked, this, [this] {
    const std::string title = PickTopic ? PickTopic() : std::string();
    // Links to topics are written with a leading dot: the title "Intro" gives ".Intro".
    if (!title.empty()) link_->setText(AnsiToQString("." + title));
  });
  connect(chooseFont, &QPushButton::clicked, this, [this] {
    const std::string family = ChooseFontFamily ? ChooseFontFamily() : std::string();
    if (!family.empty()) font_->setText(AnsiToQString(family));
  });
  connect(add, &QPushButton::clicked, this, [this] { entries_->Add(""); });
  // Enter in the caption box adds the entry, as the Add button would.
  connect(caption_, &QLineEdit::returnPressed, add, &QPushButton::click);
  connect(modify, &QPushButton::clicked, this, [this] { entries_->Modify(""); });
  connect(remove, &QPushButton::clicked, this, [this] { entries_->Remove(); });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { entries_->Show(item); });
  connect(office_, &QRadioButton::toggled, this, [this] { UpdateStyle(); });
  connect(tree_style_, &QRadioButton::toggled, this, [this] { UpdateStyle(); });
  // OK works only while the file box holds a path, because WriteMenu saves under it.
  connect(file_, &QLineEdit::textChanged, this, [this] { ok_->setEnabled(!file_->text().isEmpty()); });
  connect(browse, &QPushButton::clicked, this, [this] {
    // The start folder is the last one a menu was opened from (CONFIG/menudir in the application
    // INI), else the project's SCRIPT folder, else empty.
    std::string folder = GetAppIni() != nullptr ? GetAppIni()->ReadString("CONFIG", "menudir", "") : std::string();
    if (folder.empty() && !ToolboxProject().ProjectFolder().empty())
      folder = IncludeTrailingPathDelimiter(ToolboxProject().ProjectFolder()) + "SCRIPT/";
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), AnsiToQString(folder),
                                                        AnsiToQString("fichier xml de menu (*.mnu)"));
    // The folder is remembered only when OpenMenu accepts the file.
    if (!chosen.isEmpty() && OpenMenu(QStringToAnsi(chosen)) && GetAppIni() != nullptr)
      GetAppIni()->WriteString("CONFIG", "menudir", ExtractFilePath(QStringToAnsi(chosen)));
  });
  // When WriteMenu throws, the message is shown and the dialog stays open, so the author can
  // change the path and try again.
  connect(ok_, &QPushButton::clicked, this, [this] {
    try {
      WriteMenu();
      accept();
    } catch (const std::exception& e) {
      Inform(e.what());
    }
  });
  // Setting the defaults below does not touch the file box, so OK stays disabled until a path is
  // typed or opened.
  ok_->setEnabled(false);
  // A new menu: the design defaults, its style not chosen yet.
  font_->setText("Verdana, Arial");
  size_->setValue(12);
  unit_->setCurrentText("pt");
  border_->setValue(22);
  borderUnit_->setCurrentText("px");
  UpdateStyle();
  resize(480, 640);
}

TMenuDesign::~TMenuDesign() = default;

// The border group shows only for Office; Tree forces a vertical menu and locks that box.
void TMenuDesign::UpdateStyle() {
  borderGroup_->setVisible(office_->isChecked());
  if (tree_style_->isChecked()) vertical_->setChecked(true);
  vertical_->setEnabled(!tree_style_->isChecked());
}

std::string TMenuDesign::MenuFile() const { return QStringToAnsi(file_->text()); }

// The file is checked and its settings read into a local document first, so a refused file leaves
// document_ and the widgets as they were; the ReadMenuSettings call is made here only so its
// exception is shown.
bool TMenuDesign::OpenMenu(const std::string& path) {
  TxdataDocument read;
  TObjectFileLoad load;
  if (!LoadDesignedFile(read, path, kMenuRoot, Inform, load)) return false;
  try {
    if (load == TObjectFileLoad::Loaded) ReadMenuSettings(read);
  } catch (const std::exception& e) {
    Inform(e.what());
    return false;
  }
  int p = 1;
  const std::string xml = read.GetXml();
  // Both the content and the attributes are cleared, so nothing of the previous menu survives the
  // parse.
  document_.Clear();
  document_.Attributes().Clear();
  document_.Parse(xml, p);
  // The path goes into the file box before ReadMenu, which names the entry root after MenuFile().
  file_->setText(AnsiToQString(path));
  if (load == TObjectFileLoad::Loaded) ReadMenu();
  else entries_->Load(ChangeFileExt(ExtractFileName(path), ""), {});
  return true;
}

void TMenuDesign::ReadMenu() {
  const TMenuSettings s = ReadMenuSettings(document_);
  vertical_->setChecked(s.Vertical);
  // Office is checked for every file read, whatever style the settings hold.
  office_->setChecked(true);
  font_->setText(AnsiToQString(s.FontName));
  size_->setValue(s.FontSize);
  unit_->setCurrentText(AnsiToQString(s.FontUnit));
  border_->setValue(s.BorderWidth);
  borderUnit_->setCurrentText(AnsiToQString(s.BorderUnit));
  Colours[0] = s.Colour;
  Colours[1] = s.ActiveColour;
  Colours[2] = s.BorderColour;
  Colours[3] = s.FontColour;
  depth_->setValue(s.Max);
  entries_->Load(ChangeFileExt(ExtractFileName(MenuFile()), ""), ReadObjectEntries(document_));
  UpdateStyle();
}

// The settings, then the entries, are written into document_ and it is saved; an exception from
// the save reaches the OK handler.
void TMenuDesign::WriteMenu() {
  TMenuSettings s;
  s.Vertical = vertical_->isChecked();
  s.Style = office_->isChecked() ? TMenuStyle::Office : classic_->isChecked() ? TMenuStyle::Classic : TMenuStyle::Tree;
  s.FontName = QStringToAnsi(font_->text());
  s.FontSize = size_->value();
  s.FontUnit = QStringToAnsi(unit_->currentText());
  s.Max = depth_->value();
  s.Colour = Colours[0];
  s.ActiveColour = Colours[1];
  s.BorderColour = Colours[2];
  s.FontColour = Colours[3];
  s.BorderWidth = border_->value();
  s.BorderUnit = QStringToAnsi(borderUnit_->currentText());
  WriteMenuSettings(document_, s);
  WriteObjectEntries(document_, entries_->Entries());
  SaveObjectFile(document_, MenuFile());
}

// A reference that FindScriptFile cannot place is taken as a file name: "main.mnu:x" gives
// "main.mnu" in the project's SCRIPT folder, or the bare name with no project open.
std::string EditMenuObject(const std::string& reference) {
  TMenuDesign design;
  PlaceFormNearMouse(&design, 0, 0);
  if (!reference.empty()) {
    std::string path, parameters;
    FindScriptFile(reference, path, parameters);
    if (path.empty()) {
      const std::string folder = ToolboxProject().ProjectFolder();
      const std::string name = ExtractFileName(reference.substr(0, reference.find(':')));
      path = folder.empty() ? name : IncludeTrailingPathDelimiter(folder) + "SCRIPT/" + name;
    }
    // The result is ignored: a refused file leaves the designer on a new menu with an empty file
    // box.
    design.OpenMenu(path);
  }
  // Cancelling, or accepting without a file, returns no code.
  if (design.exec() != QDialog::Accepted || design.MenuFile().empty()) return {};
  LastMenuName() = ExtractFileName(design.MenuFile());
  return "<<REF(" + GetScriptDisplayName(design.MenuFile()) + ")>>";
}
