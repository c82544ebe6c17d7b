/*
 * A modal dialog for picking a script (.spr) or template (.tvr) component, filling in its named
 * parameters and producing the text to insert. The constructor builds the widgets, lists the
 * component files, selects the requested one and calls ScriptsClick, which reads the file's
 * parameter rows, hint and body. FillParamList then turns rows_ into one editor per row, and every
 * editor writes straight back into rows_. GetParamText(rows_) is the one source of the parameter
 * text used by the preview and by both insert paths. InsertIntoContent accepts with the text in
 * result_, InsertOutsideContent records a no-source component and ends with result 6, and
 * InsertScriptDialog drives the whole exchange.
 */
#include "script/dialogs/insert_script_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "editor/dialogs/topic_choosers.h"
#include "services/windows/main_window_commands.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/project_register.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "publish/engine/script_pool.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/messages/message_table.h"
#include "services/projects/topic_rendering.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/script_paths.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

// Sets the object name and hands the widget back, so creating, naming and assigning fit in one
// expression; Latin-1 suffices because every name passed here is plain ASCII.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Tab indexes in the order the pages are added below; ScriptsClick returns to the first, and the
// currentChanged handler builds the preview only when the second is opened.
constexpr int kPropertiesPage = 0;
constexpr int kPreviewPage = 1;
constexpr int kOutsideContent = 6;  // the modal result of "Insérer hors contenu"
const char* const kHelpPage = "html/incorporation_d_un_script.htm";

// The ".csv" tables of a "DATABASE.VRN" folder, by file name.
void AddTables(const std::string& folder, std::vector<std::string>& names) {
  // Folders that are unset or absent add nothing; only file names are appended, so a table present
  // in both folders that RowChoices scans appears twice.
  if (folder.empty() || !DirectoryExists(folder)) return;
  TStringList found;
  ListFilesInFolder(folder, "*.csv", &found);
  for (int i = 0; i < found.Count(); ++i) names.push_back(ExtractFileName(found[i]));
}

// The type of a row, in lower case.
std::string TypeOf(const TScriptParamRow& row) { return LowerCase(row.Type); }

}  // namespace

TDlgScriptR::TDlgScriptR(const TInsertScriptRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), templateMode_(IsTemplateName(request.FileName)) {
  setObjectName("DlgScriptR");
  setWindowTitle(templateMode_ ? QStringLiteral("Templates") : QStringLiteral(" Composant"));
  // Wide enough for the captions of its three buttons.
  setMinimumWidth(520);
  auto* main = new QVBoxLayout(this);
  auto* caption = new QHBoxLayout;
  auto* title = Named(new QLabel(windowTitle()), "lbCaption");
  title->setStyleSheet("background: rgb(0,45,93); color: white; font-weight: bold; padding: 4px;");
  Image2 = Named(new QToolButton, "Image2");
  Image2->setText(QStringLiteral("?"));
  Image2->setToolTip(QStringLiteral("Aide sur les composants"));
  btClose = Named(new QToolButton, "btClose");
  btClose->setText(QStringLiteral("X"));
  caption->addWidget(title, 1);
  caption->addWidget(Image2);
  caption->addWidget(btClose);
  main->addLayout(caption);

  auto* chooser = new QHBoxLayout;
  Scripts = Named(new QComboBox, "Scripts");
  bmp = Named(new QLabel, "bmp");
  bmp->setFixedSize(32, 32);
  bmp->setScaledContents(true);
  AideScript = Named(new QToolButton, "AideScript");
  AideScript->setText(QStringLiteral("?"));
  AideScript->setToolTip(QStringLiteral("Aide sur le composant"));
  chooser->addWidget(bmp);
  chooser->addWidget(Scripts, 1);
  chooser->addWidget(AideScript);
  main->addLayout(chooser);

  Pages = Named(new QTabWidget, "Pages");
  ParamList = Named(new QTableWidget(0, 3), "ParamList");
  ParamList->horizontalHeader()->hide();
  ParamList->verticalHeader()->hide();
  ParamList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  ParamList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  ParamList->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  Pages->addTab(ParamList, QStringLiteral("Propriétés"));
  auto* preview = new QWidget;
  auto* previewLayout = new QVBoxLayout(preview);
  scroll = Named(new QScrollArea, "ScrollBox1");
  Image1 = Named(new QLabel, "Image1");
  scroll->setWidget(Image1);
  scroll->setWidgetResizable(true);
  templatesource = Named(new QPlainTextEdit, "templatesource");
  templatesource->setReadOnly(true);
  previewLayout->addWidget(scroll, 1);
  previewLayout->addWidget(templatesource, 1);
  scroll->setVisible(!templateMode_);
  templatesource->setVisible(templateMode_);
  Pages->addTab(preview, QStringLiteral("Apercu"));
  hint = Named(new QPlainTextEdit, "hint");
  hint->setReadOnly(true);
  Pages->addTab(hint, QStringLiteral("Informations"));
  main->addWidget(Pages, 1);

  main->addWidget(new QLabel(QStringLiteral("Paramètres éventuel séparés par des virgules")));
  param = Named(new QLineEdit, "param");
  main->addWidget(param);
  auto* buttons = new QHBoxLayout;
  btEditeur = Named(new QPushButton(QStringLiteral("Editer")), "btEditeur");
  btEditeur->setToolTip(QStringLiteral("Editer le script"));
  btinsere = Named(new QPushButton(QStringLiteral("Insérer dans le contenu")), "btinsere");
  btNOSOURCE = Named(new QPushButton(QStringLiteral("Insérer hors contenu")), "btNOSOURCE");
  btNOSOURCE->setToolTip(QStringLiteral("Placer dans la palette des composants ne créants pas de contenu"));
  NoSourceMenu = new QMenu(btNOSOURCE);
  mnWholeProject = NoSourceMenu->addAction(QStringLiteral("Valable pour tout le projet"));
  mnTopicOnly = NoSourceMenu->addAction(QStringLiteral("Uniquement pour la rubrique"));
  btNOSOURCE->setMenu(NoSourceMenu);
  btNOSOURCE->setEnabled(false);
  // Only the insert button is the default, so Enter neither opens the no-source menu nor presses
  // the editor button.
  for (QPushButton* b : {btEditeur, btNOSOURCE}) b->setAutoDefault(false);
  btinsere->setDefault(true);
  buttons->addWidget(btEditeur);
  buttons->addStretch();
  buttons->addWidget(btNOSOURCE);
  buttons->addWidget(btinsere);
  main->addLayout(buttons);

  // Stand-in: the script editor is not built yet; its button is shown for
  // scripts, disabled, so that nothing pretends to edit the script.
  btEditeur->setVisible(!templateMode_);
  btEditeur->setEnabled(false);

  // Closing by the caption button rejects, so InsertScriptDialog returns an empty text.
  connect(btClose, &QToolButton::clicked, this, &QDialog::reject);
  connect(btinsere, &QPushButton::clicked, this, [this] { InsertIntoContent(); });
  connect(param, &QLineEdit::returnPressed, this, [this] { InsertIntoContent(); });
  connect(mnWholeProject, &QAction::triggered, this, [this] { InsertOutsideContent(true); });
  connect(mnTopicOnly, &QAction::triggered, this, [this] { InsertOutsideContent(false); });
  connect(Scripts, &QComboBox::activated, this, [this] { ScriptsClick(); });
  connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == kPreviewPage) ShowPreview();
  });
  connect(Image2, &QToolButton::clicked, this, [] { ShowHelpContext(80); });
  connect(AideScript, &QToolButton::clicked, this, [this] {
    // Only a .chm beside the script is opened; a script with just a .hlp file still enables this
    // button (see ScriptsClick) and gets the no-viewer message instead.
    const std::string chm = ChangeFileExt(file_, ".chm");
    if (FileExists(chm)) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(FsPath(chm).string())));
    } else {
      ShowMessageDlg(MsgNoWinHelpViewer(), mtInformation, mbOK);
    }
  });

  // The list: the scripts or templates of both folders; an existing
  // reference keeps its own file.
  const std::string extension = templateMode_ ? ".tvr" : ".spr";
  for (const std::string& name : ListComponentFiles(extension, request_.ReferenceEdit ? std::string() : request_.NameFilter))
    Scripts->addItem(AnsiToQString(name));
  // Example: a requested " Menu " becomes "Menu.spr", also in template mode, while "menu.tvr" is
  // kept as is; the test looks for ".spr" or ".tvr" anywhere in the lower-cased name.
  std::string given = ExtractFileName(Trim(request_.FileName));
  if (!given.empty() && LowerCase(given).find(".spr") == std::string::npos &&
      LowerCase(given).find(".tvr") == std::string::npos)
    given += ".spr";
  if (!given.empty()) {
    // MatchFixedString compares without case, so "MENU.SPR" selects "Menu.spr"; a name not listed
    // but still resolvable is appended and selected, and an unresolvable one leaves the combo
    // where it was.
    int at = Scripts->findText(AnsiToQString(given), Qt::MatchFixedString);
    if (at < 0 && !ResolveComponentFile(given).empty()) {
      Scripts->addItem(AnsiToQString(given));
      at = Scripts->count() - 1;
    }
    if (at >= 0) Scripts->setCurrentIndex(at);
  }
  // ScriptsClick must run before the requested parameters are applied: it replaces rows_ with the
  // file's rows, which would discard values applied earlier.
  ScriptsClick();
  if (request_.ReferenceEdit) Scripts->setEnabled(false);
  ApplyParamText(rows_, request_.Parameters, request_.PairSeparator);
  // The selection where the result goes fills the row that asks for it.
  if (request_.HasSelection) ApplySelectionToRows(rows_, hint_, request_.SelectedText);
  FillParamList();

  // Tall enough for its rows, within the screen.
  if (rows_.size() > 5) {
    // Example: 10 rows give 100 + round(184.4) = 284 pixels; 6 rows give 211, raised to the floor
    // of 240. The screen cap applies before the floor, so a very short screen still yields 240.
    int height = 100 + static_cast<int>(std::lround(static_cast<double>(rows_.size()) * 18.44));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) height = std::min(height, screen->geometry().height() - 40);
    resize(width(), std::max(height, 240));
  }
  // Pushed here and popped in the destructor, so the help topic follows the dialog's lifetime.
  if (TkaskF1* help = HelpTopics()) help->PushTopic(kHelpPage);
}

TDlgScriptR::~TDlgScriptR() {
  if (TkaskF1* help = HelpTopics()) help->PopTopic();
}

std::string TDlgScriptR::ScriptName() const {
  // Before any file resolves, the combo's text serves as the name; afterwards the resolved file's
  // name is used, which may differ in case from the combo text.
  return file_.empty() ? QStringToAnsi(Scripts->currentText()) : ExtractFileName(file_);
}

// A combo entry that does not resolve leaves file_, rows_, the hint and the picture from the
// previous choice untouched; only the help button, the parameter line and the page are reset.
void TDlgScriptR::ScriptsClick() {
  const std::string file = ResolveComponentFile(QStringToAnsi(Scripts->currentText()));
  if (!file.empty()) {
    // The values typed so far stay in the rows of the same names.
    const std::vector<TScriptParamRow> kept = rows_;
    file_ = file;
    rows_ = ReadParamRows(file, &hint_, &body_);
    // Values are carried across through the comma-separated text that GetParamText builds from the
    // old rows, read back into the new file's rows.
    ApplyParamText(rows_, GetParamText(kept), ',');
    hint->setPlainText(AnsiToQString(hint_));
    // The no-source insert needs "#NO-SOURCE" in the hint, matched with case, and is never offered
    // for templates.
    btNOSOURCE->setEnabled(!templateMode_ && hint_.find("#NO-SOURCE") != std::string::npos);
    const std::string picture = ChangeFileExt(file, ".bmp");
    bmp->setPixmap(FileExists(picture) ? QPixmap(QString::fromStdString(FsPath(picture).string())) : QPixmap());
    FillParamList();
  }
  AideScript->setEnabled(!file_.empty() &&
                         (FileExists(ChangeFileExt(file_, ".chm")) || FileExists(ChangeFileExt(file_, ".hlp"))));
  // Cleared on every choice, so the line shows parameters only after an insert writes them there.
  param->clear();
  Pages->setCurrentIndex(kPropertiesPage);
}

std::vector<std::string> TDlgScriptR::RowChoices(const TScriptParamRow& row) const {
  // Types are compared lower-cased, so "List" and "LIST" both give a choice list; a type not
  // handled here yields no choices and the row gets a plain line edit.
  const std::string type = TypeOf(row);
  std::vector<std::string> out;
  if (type == "list") {
    out = SplitText(row.Choices, '|');
  } else if (type == "font") {
    for (const QString& family : QFontDatabase::families()) out.push_back(QStringToAnsi(family));
  } else if (type == "projet") {
    if (TIniFile32* ini = GetAppIni()) {
      TStringList names;
      ReadRegisteredProjects(*ini, names);
      for (int i = 0; i < names.Count(); ++i) out.push_back(names[i]);
    }
  } else if (type == "dbase") {
    // The project root is taken as the parent of the first component folder: its trailing
    // delimiter is removed before ExtractFilePath.
    const std::vector<std::string> folders = ComponentFolders();
    // The project root's tables, then the work folder's.
    if (!folders.empty()) AddTables(ExtractFilePath(ExcludeTrailingPathDelimiter(folders.front())) + "DATABASE.VRN/", out);
    if (!WorkFolder().empty()) AddTables(IncludeTrailingPathDelimiter(WorkFolder()) + "DATABASE.VRN/", out);
  } else if (type == "script") {
    out = ListComponentFiles(".spr", {});
  } else if (type == "css") {
    TStringList names;
    GetCssClassNames(&names);
    for (int i = 0; i < names.Count(); ++i) out.push_back(names[i]);
  }
  return out;
}

bool TDlgScriptR::RowHasEditor(const TScriptParamRow& row) const {
  const std::string type = TypeOf(row);
  return type == "color" || type == "topic" || type == "file";
}

void TDlgScriptR::FillParamList() {
  // Rows sorted by name, as the inspector shows them.
  std::vector<int> order(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Comparing lower-cased names in a stable sort keeps file order among names that differ only in
  // case; order maps display line to rows_ index, and the lambdas below capture that index, not
  // the line.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return LowerCase(rows_[a].Name) < LowerCase(rows_[b].Name); });
  // The widgets of the rows shown so far go later (a row's own button may be
  // what is refilling the list): they lose their names at once.
  for (int line = 0; line < ParamList->rowCount(); ++line)
    for (int column = 1; column < ParamList->columnCount(); ++column)
      if (QWidget* old = ParamList->cellWidget(line, column)) {
        // With their names cleared, lookups by "value_" or "edit_" name can only find widgets of
        // the new fill.
        for (QObject* child : old->findChildren<QObject*>()) child->setObjectName(QString());
        old->setObjectName(QString());
        old->hide();
        ParamList->removeCellWidget(line, column);
      }
  ParamList->clearContents();
  ParamList->setRowCount(static_cast<int>(rows_.size()));
  for (int line = 0; line < static_cast<int>(order.size()); ++line) {
    const int index = order[line];
    const TScriptParamRow& row = rows_[index];
    auto* name = new QTableWidgetItem(AnsiToQString(row.Name));
    // Only ItemIsEnabled, so the name cell can be neither selected nor edited.
    name->setFlags(Qt::ItemIsEnabled);
    ParamList->setItem(line, 0, name);
    const std::vector<std::string> choices = RowChoices(row);
    QLineEdit* field = nullptr;
    if (!choices.empty()) {
      auto* list = new QComboBox;
      list->setEditable(true);
      for (const std::string& choice : choices) list->addItem(AnsiToQString(choice));
      list->setCurrentText(AnsiToQString(row.Value));
      // The combo's own line edit takes the object name and the textEdited connection, so both
      // choosing and typing update the row.
      field = list->lineEdit();
      ParamList->setCellWidget(line, 1, list);
      connect(list, &QComboBox::currentTextChanged, this,
              [this, index](const QString& text) { rows_[index].Value = QStringToAnsi(text); });
    } else {
      field = new QLineEdit(AnsiToQString(row.Value));
      ParamList->setCellWidget(line, 1, field);
    }
    field->setObjectName(AnsiToQString("value_" + row.Name));
    // Typing in a row changes its value at once.
    connect(field, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { rows_[index].Value = QStringToAnsi(text); });
    if (RowHasEditor(row)) {
      auto* edit = new QToolButton;
      edit->setText(QStringLiteral("..."));
      edit->setObjectName(AnsiToQString("edit_" + row.Name));
      const std::string rowName = row.Name;
      // Captures the row name, not the index, because EditRowValue looks the row up by name and
      // refills the list, which replaces this button's cell.
      connect(edit, &QToolButton::clicked, this, [this, rowName] { EditRowValue(rowName); });
      ParamList->setCellWidget(line, 2, edit);
    }
  }
}

// Only the first row whose name matches without case is set, and the list is rebuilt so its editor
// shows the new value; false with no change when no row matches.
bool TDlgScriptR::SetRowValue(const std::string& name, const std::string& value) {
  for (TScriptParamRow& row : rows_)
    if (LowerCase(row.Name) == LowerCase(name)) {
      row.Value = value;
      FillParamList();
      return true;
    }
  return false;
}

void TDlgScriptR::EditRowValue(const std::string& name) {
  for (TScriptParamRow& row : rows_) {
    if (LowerCase(row.Name) != LowerCase(name)) continue;
    std::string value;
    // An EditRow hook, when set, replaces every built-in editor, also for types that have none.
    if (EditRow) {
      value = EditRow(row);
    } else {
      const std::string type = TypeOf(row);
      if (type == "color") {
        // A value that is not a number starts the colour chooser from 0.
        TColor colour = static_cast<TColor>(StrToIntDef(Trim(row.Value), 0));
        // "$" and the six hexadecimal digits of blue, green and red.
        if (ChooseColor(colour)) value = "$" + IntToHex(static_cast<int>(colour & 0xFFFFFF), 6);
      } else if (type == "topic") {
        value = ChooseTopic(this, TopicStore().IndexRubrique);
      } else if (type == "file") {
        // A hint line "#PATH-NAME=folder\pattern" names the folder of
        // "SYSTEM.VRN" and the pattern; else the scripts' folder.
        std::string folder = "SCRIPT/", pattern;
        // Example: for a row "Image" and a hint line "#PATH-IMAGE=MEDIA\*.jpg", the chooser opens
        // in the work folder's "SYSTEM.VRN/MEDIA/" with pattern "*.jpg". The mark uses the
        // upper-cased row name and is matched with case; a line without a backslash keeps the
        // defaults.
        const std::string mark = "#PATH-" + UpperCase(row.Name) + "=";
        const std::size_t at = hint_.find(mark);
        if (at != std::string::npos) {
          std::string line = hint_.substr(at + mark.size());
          line = line.substr(0, line.find_first_of("\r\n"));
          const std::size_t slash = line.find('\\');
          if (slash != std::string::npos) {
            folder = line.substr(0, slash) + "/";
            pattern = line.substr(slash + 1);
          }
        }
        // Without a work folder the chooser starts from an empty folder; only the chosen file's
        // name is stored, not its path.
        const std::string start = WorkFolder().empty() ? std::string()
                                                       : IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/" + folder;
        value = ChooseMediaFile(start, row.Value, pattern);
        if (!value.empty()) value = ExtractFileName(value);
      }
    }
    // An editor that gives nothing leaves the value as it was.
    if (!value.empty()) row.Value = value;
    // The list is refilled even when the editor gave nothing.
    FillParamList();
    return;
  }
}

// Rebuilt each time its page opens, from the current rows, so edits made since the last opening
// show.
void TDlgScriptR::ShowPreview() {
  if (templateMode_) {
    templatesource->setPlainText(AnsiToQString(body_));
    return;
  }
  std::string output;
  int errorLine = 0;
  // A failing run or drawing leaves the preview as it was.
  if (!RunScriptTextWithErrorLine(body_, GetParamText(rows_), output, errorLine)) return;
  QImage picture;
  if (!RenderTopicToBitmap(output, picture) || picture.isNull()) return;
  Image1->setPixmap(QPixmap::fromImage(picture));
}

void TDlgScriptR::Finish(const std::string& result) {
  // Every comma is replaced, including any inside the script name or the parameter values.
  result_ = result;
  // An existing reference gets its pairs back with character 5 between them.
  if (request_.ReferenceEdit) std::replace(result_.begin(), result_.end(), ',', '\x05');
}

void TDlgScriptR::InsertIntoContent() {
  // Checking the button's state makes Enter in the parameter line follow the same rule as the
  // button.
  if (!btinsere->isEnabled()) return;
  const std::string parameters = GetParamText(rows_);
  param->setText(AnsiToQString(parameters));
  // Templates are expanded into text now; an edited reference gets "name:parameters"; a script
  // whose hint holds "#static" in any case is run once; any other script gets a component
  // reference.
  if (templateMode_) {
    Finish(SubstituteTemplate(body_, rows_, request_.HasSelection, request_.SelectedText));
  } else if (request_.ReferenceEdit) {
    Finish(ScriptName() + ":" + parameters);
  } else if (LowerCase(hint_).find("#static") != std::string::npos) {
    // Run once: its output goes into the topic instead of the reference.
    Finish(RunStaticScript(ScriptName(), parameters));
  } else {
    Finish(ComponentReference(ScriptName(), parameters));
  }
  accept();
}

void TDlgScriptR::InsertOutsideContent(bool wholeProject) {
  if (templateMode_) return;
  const std::string parameters = GetParamText(rows_);
  param->setText(AnsiToQString(parameters));
  int record = 0;
  // The topic-only variant needs a project whose current topic has a record above 0; otherwise
  // nothing is recorded, but the dialog still closes with the outside-content result.
  if (!wholeProject && VrProject() != nullptr) record = GetTopicRecord(VrProject()->CurrentTopic);
  if (wholeProject || record > 0) AppendNoSourceComponent(NoSourceListName(wholeProject, record), ScriptName(), parameters);
  result_.clear();
  // result_ is empty and done(6) is not Accepted, so InsertScriptDialog returns an empty text for
  // an outside-content insert.
  done(kOutsideContent);
}

std::string TDialogInsertScript::InsertScriptDialog(const TInsertScriptRequest& request) {
  TInsertScriptRequest asked = request;
  // A new component takes the source editor's selection as its text.
  if (!asked.ReferenceEdit) {
    // With a source editor open, HasSelection is set even when its selection is empty, so
    // ApplySelectionToRows then gets an empty text.
    if (QsciScintilla* page = MainWindowCommands().SourceEditor()) {
      asked.HasSelection = true;
      asked.SelectedText = QStringToAnsi(page->selectedText());
    }
  }
  TDlgScriptR dialog(asked, QApplication::activeWindow());
  std::string result;
  // A dialog that applies at once inserts without being shown, through the insert button's path
  // and its enabled check.
  if (dialog.AppliesAtOnce()) {
    dialog.InsertIntoContent();
    result = dialog.Result();
  } else {
    CenterControlOnMouse(&dialog);
    // An Autofill hook, when set, runs instead of exec, and its outcome is read from the dialog's
    // result the same way.
    if (Autofill) Autofill(dialog);
    else dialog.exec();
    if (dialog.result() == QDialog::Accepted) result = dialog.Result();
  }
  return result;
}
