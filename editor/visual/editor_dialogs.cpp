#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/dialogs/topic_choosers.h"
#include "editor/visual/editor_hooks.h"
#include "mainwindow/message_box_form.h"
#include "objects/dialogs/list_design.h"
#include "project/object/vr_project.h"
#include "script/library/insert_script_dialog.h"
#include "services/dialogs/input_dialog.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"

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
  if (!menu) menu = new QMenu(owner);
  menu->clear();
  for (const std::string& item : items) {
    QAction* action = menu->addAction(AnsiToQString(item));
    QObject::connect(action, &QAction::triggered, menu, [handler, item] {
      if (handler) handler(item);
    });
  }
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

// Stand-in: ChooseFieldDialog: the field dialog is built later; nothing is inserted.
std::string TEditorDialogs::ChooseFieldDialog() {
  Unavailable();
  return {};
}

// Stand-in: ChooseUnicodeChar: the character table is built later; nothing is inserted.
bool TEditorDialogs::ChooseUnicodeChar() {
  Unavailable();
  return false;
}

// Stand-in: TFastTable: the quick-table dialog of the editing dialogs; until
// it lands, two boxes ask the number of columns and rows (its typed-size
// answer, 4).
TQuickTableAnswer TEditorDialogs::FastTable(QWidget* owner) {
  TQuickTableAnswer answer;
  QDialog dialog(owner);
  dialog.setObjectName("FastTable");
  dialog.setWindowTitle(QStringLiteral("Tableau"));
  auto* layout = new QFormLayout(&dialog);
  auto* ecol = new QLineEdit(QStringLiteral("2"), &dialog);
  ecol->setObjectName("ecol");
  auto* elig = new QLineEdit(QStringLiteral("2"), &dialog);
  elig->setObjectName("elig");
  layout->addRow(QStringLiteral("Colonnes"), ecol);
  layout->addRow(QStringLiteral("Lignes"), elig);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  PlaceFormNearMouse(&dialog, 0, 24);
  if (dialog.exec() != QDialog::Accepted) return answer;
  answer.Result = 4;
  answer.Columns = QStringToAnsi(ecol->text());
  answer.Rows = QStringToAnsi(elig->text());
  return answer;
}

// Stand-in: TDlgLienInternet: the web-link dialog of the editing dialogs;
// until it lands only the address is asked (class and window stay).
bool TEditorDialogs::EditWebLink(QWidget* owner, std::string& address, std::string& cls, std::string& window) {
  (void)cls;
  (void)window;
  return InputTextDialog(owner, MsgInsertLink(), "Adresse", std::string(), 0, address);
}

// Stand-in: TDlgMacro: the macro dialog of the editing dialogs; until it
// lands the macro is asked as one line.
bool TEditorDialogs::EditMacro(QWidget* owner, std::string& text) {
  return InputTextDialog(owner, "Macro", "Macro", std::string(), 0, text);
}

std::string TEditorDialogs::EditComponent(const std::string& script, const std::string& parameters,
                                          const std::string& selectedText) {
  return EditScriptReference(script, parameters, selectedText);
}

std::string TEditorDialogs::EditList(const std::string& path) { return EditListObject(path); }

std::string TEditorDialogs::SaveLinesAsList(const std::string& name, const std::string& style,
                                            const std::string& lines) {
  return ::SaveLinesAsList(name, style, "ul", lines);
}

bool TEditorDialogs::ChooseFileReference(std::string& file) {
  TkaskVrProject* project = VrProject();
  return project != nullptr && project->ChooseIncludeFile(file);
}

bool TEditorDialogs::AskHeading(std::string& title, std::string& level) { return ::AskHeading(title, level); }

std::string TEditorDialogs::ChooseTopicTitle(QWidget* owner) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr || project->TopicTree == nullptr) return {};
  return ChooseTopic(owner, *project->TopicTree);
}

// Stand-in: the object commands of the editor (picture, rollover, button,
// note) come with the editor's object commands; until then the author is
// told and nothing is inserted.
std::string TEditorDialogs::EditObject(int command, const std::string& selectedText) {
  (void)command;
  (void)selectedText;
  Unavailable();
  return {};
}

// ---------------------------------------------------------------- TFTitre

namespace {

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
  QLineEdit* titre = nullptr;
  QComboBox* level = nullptr;
};

}  // namespace

bool AskHeading(std::string& title, std::string& level) {
  TFTitre form(MainWindowCommands().DialogParent());
  form.titre->setText(AnsiToQString(title));
  const int at = form.level->findText(AnsiToQString(level));
  if (at >= 0) form.level->setCurrentIndex(at);
  if (form.exec() != QDialog::Accepted) return false;
  title = QStringToAnsi(form.titre->text());
  level = QStringToAnsi(form.level->currentText());
  return true;
}
