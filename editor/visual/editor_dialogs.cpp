/*
 * Gathers the visual editor's dialog entry points behind TEditorDialogs. Most are thin wrappers
 * that forward to dialog functions elsewhere and turn their results into the editor's convention:
 * false or an empty string means no choice, otherwise the in/out arguments or the returned markup
 * carry the answer. Text crosses the Qt boundary through AnsiToQString and QStringToAnsi. A
 * process-wide hooks object and one shared popup menu live in function-local statics. EditObject
 * builds rollover and button markup from modal forms, and a local heading form backs AskHeading.
 */
#include <QAction>
#include <QCursor>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogs/fast_table.h"
#include "editor/dialogs/macro_editor.h"
#include "editor/dialogs/rollover_dialog.h"
#include "editor/dialogs/topic_choosers.h"
#include "editor/dialogs/web_link_dialog.h"
#include "editor/visual/editor_hooks.h"
#include "mainwindow/message_box_form.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/button_values.h"
#include "objects/dialogs/list_design.h"
#include "project/object/vr_project.h"
#include "script/library/insert_script_dialog.h"
#include "services/dialogs/character_table.h"
#include "services/dialogs/field_dialog.h"
#include "services/dialogs/input_dialog.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"

// A function-local static: one hooks object is created on the first call and shared by every
// caller for the rest of the run.
TVisualEditorHooks& VisualEditorHooks() {
  static TVisualEditorHooks hooks;
  return hooks;
}

void TEditorDialogs::Unavailable() { ShowCommandUnavailable(); }

void TEditorDialogs::Tell(const std::string& text) { VrMessageBox().ShowInfo(text); }

void ShowRunTimePopup(int x, int y, const std::vector<std::string>& items,
                      const std::function<void(const std::string& caption)>& handler, QWidget* owner) {
  // One menu for the run, emptied at each call.
  static QPointer<QMenu> menu;
  // The QPointer turns null once the menu is destroyed, for example with the first owner it was
  // parented to, and the menu is then rebuilt; while it lives, later owners are ignored.
  if (!menu) menu = new QMenu(owner);
  // Clearing drops the previous call's actions and their connections, so handlers from an earlier
  // popup cannot fire.
  menu->clear();
  for (const std::string& item : items) {
    QAction* action = menu->addAction(AnsiToQString(item));
    // handler and item are captured by copy, so the slot outlives the caller's vector; using the
    // menu as context ends the connection with the menu.
    QObject::connect(action, &QAction::triggered, menu, [handler, item] {
      if (handler) handler(item);
    });
  }
  // An empty list shows nothing rather than an empty menu.
  if (!items.empty()) menu->popup(QPoint(x, y));
}

bool TEditorDialogs::AskText(QWidget* owner, const std::string& caption, const std::string& prompt,
                             const std::string& helpPage, std::string& text) {
  return InputTextDialog(owner, caption, prompt, helpPage, 0, text);
}

// Stand-in: ChooseConditionBlock: the conditional-section dialog is built
// with the conditions' subsystem; until then the author is told and nothing
// is inserted.
bool TEditorDialogs::ChooseConditionBlock(int& form, std::string& condition) {
  Unavailable();
  form = 0;
  condition.clear();
  return false;
}

// Stand-in: ChooseCondition: the condition chooser comes with the conditions'
// subsystem; the author is told, nothing is added.
std::string TEditorDialogs::ChooseCondition() {
  Unavailable();
  return {};
}

std::string TEditorDialogs::ChooseFieldDialog() {
  std::string markup;
  // When the dialog returns false the markup is dropped and the empty string reports the cancel.
  if (!::ChooseFieldDialog(MainWindowCommands().DialogParent(), markup)) return {};
  return markup;
}

bool TEditorDialogs::ChooseUnicodeChar() {
  QString text;
  // Only success reaches the caller; the chosen character in text is discarded.
  return ::ChooseUnicodeChar(MainWindowCommands().DialogParent(), text);
}

TQuickTableAnswer TEditorDialogs::FastTable(QWidget* owner) {
  TQuickTableAnswer answer;
  TFastTable form(owner);
  PlaceFormNearMouse(&form, 0, 24);
  // The form's fields are read whatever exec() returned, so callers must check Result before using
  // Column, Row, Columns or Rows.
  answer.Result = form.exec();
  answer.Column = form.ColumnIndex;
  answer.Row = form.RowIndex;
  answer.Columns = QStringToAnsi(form.ecol->text());
  answer.Rows = QStringToAnsi(form.elig->text());
  return answer;
}

bool TEditorDialogs::EditWebLink(QWidget* owner, std::string& address, std::string& cls, std::string& window) {
  (void)owner;
  // Works on copies so cls and window change only when the dialog yields a non-empty address;
  // owner is unused.
  std::string css = cls, target = window;
  const std::string chosen = EditWebLinkTarget(address, css, target);
  if (chosen.empty()) return false;
  address = chosen;
  cls = css;
  window = target;
  return true;
}

bool TEditorDialogs::EditMacro(QWidget* owner, std::string& text) {
  const std::string edited = ::EditMacro(owner, text);
  // An empty result is taken as cancel and leaves text as it was.
  if (edited.empty()) return false;
  text = edited;
  return true;
}

std::string TEditorDialogs::BuildTopicLinkMarkup(const std::string& caption) {
  return ::BuildTopicLinkMarkup(caption);
}

std::string TEditorDialogs::EditComponent(const std::string& script, const std::string& parameters,
                                          const std::string& selectedText) {
  return EditScriptReference(script, parameters, selectedText);
}

std::string TEditorDialogs::EditList(const std::string& path) { return EditListObject(path); }

std::string TEditorDialogs::SaveLinesAsList(const std::string& name, const std::string& style,
                                            const std::string& lines) {
  // The list kind is fixed to "ul", an unordered list.
  return ::SaveLinesAsList(name, style, "ul", lines);
}

bool TEditorDialogs::ChooseFileReference(std::string& file) {
  TkaskVrProject* project = VrProject();
  // Short-circuit: without an open project ChooseIncludeFile is never called and the answer is
  // false.
  return project != nullptr && project->ChooseIncludeFile(file);
}

bool TEditorDialogs::AskHeading(std::string& title, std::string& level) { return ::AskHeading(title, level); }

std::string TEditorDialogs::ChooseTopicTitle(QWidget* owner) {
  TkaskVrProject* project = VrProject();
  // Both the project and its topic tree must exist; otherwise the empty string means no topic.
  if (project == nullptr || project->TopicTree == nullptr) return {};
  return ChooseTopic(owner, *project->TopicTree);
}

std::string RolloverMarker(const std::string& picture1, const std::string& picture2, const std::string& picture3,
                           const std::string& link, const std::string& name, const std::string& info) {
  // Fields are joined with a single separator character that EditObject later turns into commas.
  const std::string sep(1, '\x05');
  // A link that starts with "." names a topic; anything else is an address.
  const std::string target = !link.empty() && link[0] == '.' ? "Topic=" + link.substr(1) : "url=" + link;
  return "rollover.spr:Img1=" + picture1 + sep + "Img2=" + picture2 + sep + "Img3=" + picture3 + sep + target + sep +
         "Name=" + name + sep + "Info=" + info;
}

std::string TEditorDialogs::EditObject(int command, const std::string& selectedText) {
  QWidget* owner = MainWindowCommands().DialogParent();
  // Command 2 opens the rollover form 16 pixels below the cursor, command 3 the button form; other
  // commands only report the command as unavailable.
  if (command == 2) {
    TFRollOver form(owner);
    const QPoint at = QCursor::pos();
    form.move(at.x(), at.y() + 16);
    // A result other than 1, the value of QDialog::Accepted, cancels with an empty string.
    if (form.exec() != 1) return {};
    std::string marker = RolloverMarker(form.Picture1Name, form.Picture2Name, form.Picture3Name,
                                        QStringToAnsi(form.lien->text()), QStringToAnsi(form.nom->text()),
                                        QStringToAnsi(form.info->text()));
    // Example: pictures a, b, c, link ".t", name n and info i become
    // <<REF(rollover.spr:Img1=a,Img2=b,Img3=c,Topic=t,Name=n,Info=i)>>.
    for (char& c : marker)
      if (c == '\x05') c = ',';
    return "<<REF(" + marker + ")>>";
  }
  if (command == 3) {
    TBTNdlg form(owner);
    // The form opens on a new button's default values with the selected text as caption.
    TButtonValues values = ButtonValuesFromCode(kButtonKindNew, nullptr);
    values.Caption = selectedText;
    form.Load(values);
    if (form.exec() != 1) return {};
    return BuildButtonCode(form.Values());
  }
  // Stand-in: EditPictureObject and the notes grid: the picture dialog of
  // the source editor and the main window's footnotes panel are built with
  // their own issues; until then the author is told and nothing is inserted.
  Unavailable();
  return {};
}

// ---------------------------------------------------------------- TFTitre

namespace {

// Modal heading form: a title line edit and a level combo holding 1 to 6 with 1 selected; Ok
// accepts, and the form is centred on the mouse.
class TFTitre : public QDialog {
 public:
  explicit TFTitre(QWidget* owner) : QDialog(owner) {
    setObjectName("FTitre");
    setWindowTitle(QStringLiteral("Insertion titre"));
    auto* layout = new QFormLayout(this);
    titre = new QLineEdit(this);
    titre->setObjectName("titre");
    level = new QComboBox(this);
    level->setObjectName("level");
    for (int i = 1; i <= 6; ++i) level->addItem(QString::number(i));
    level->setCurrentIndex(0);
    layout->addRow(QStringLiteral("Titre : "), titre);
    layout->addRow(QStringLiteral("Niveau :"), level);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName("Ok");
    ok->setDefault(true);
    layout->addRow(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    CenterControlOnMouse(this);
  }
  // Public so AskHeading can fill and read them; both are parented to the dialog, which deletes
  // them.
  QLineEdit* titre = nullptr;
  QComboBox* level = nullptr;
};

}  // namespace

bool AskHeading(std::string& title, std::string& level) {
  TFTitre form(MainWindowCommands().DialogParent());
  form.titre->setText(AnsiToQString(title));
  // The level is matched by its text: "3" selects index 2, while a value outside 1 to 6 leaves
  // level 1 selected.
  const int at = form.level->findText(AnsiToQString(level));
  if (at >= 0) form.level->setCurrentIndex(at);
  // On cancel both arguments stay untouched; on accept both are overwritten.
  if (form.exec() != QDialog::Accepted) return false;
  title = QStringToAnsi(form.titre->text());
  level = QStringToAnsi(form.level->currentText());
  return true;
}
