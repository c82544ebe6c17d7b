/*
 * Runs the macro-editing dialog: a frameless window holding a memo of macro text, quick buttons,
 * and a tabbed list drawn from the macro catalogue. A choice goes through InsertMacro to
 * BuildMacro. BuildMacro either returns fixed text or opens a parameter dialog for a topic, key,
 * background, direction, hint or file, then returns the call to insert. InsertText places that
 * call at the caret. Topic macros add their target titles to a sorted set, which RunMacroEditor
 * turns into topic records once the dialog closes with result 1. EditMacro then registers those
 * links. The memo's growth is capped by the room a link code leaves beside the source editor's
 * selection.
 */
#include "editor/dialogs/macro_editor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/macro_parameters.h"
#include "editor/dialogs/topic_target_dialog.h"
#include "editor/dialogs/web_link_dialog.h"
#include "editor/lookups/link_topics.h"
#include "mainwindow/main_state.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/link_list.h"
#include "project/store/topic_store.h"
#include "services/dialogs/input_dialog.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/link_dialog_codes.h"
#include "services/toolbox/script_paths.h"
#include "services/toolbox/winhelp_macros.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

// Converts this file's UTF-8 literals to QString, so accented captions such as "Précédente" keep
// their characters.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Returns the open project's folder, or empty when no project is open; in that case CopySound
// copies nothing.
std::string ProjectFolder() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ProjectFolder : std::string();
}

// Maps a kind passed to PickFile to an open-file filter; any kind not listed here, "all" included,
// falls back to every file.
QString FileFilter(const std::string& kind) {
  if (kind == "prog") return U("Fichiers Executables (*.EXE *.PIF *.COM *.BAT *.exe *.pif *.com *.bat)");
  if (kind == "DLL") return U("Fichiers DLL (*.DLL *.dll)");
  if (kind == "HLP") return U("Fichiers HLP (*.HLP *.hlp)");
  if (kind == "WAV") return U("Fichiers WAV (*.WAV *.wav)");
  if (kind == "AVI") return U("Fichiers WAV (*.AVI *.avi)");
  if (kind == "dfm") return U("Fiche script (*.dfm)");
  if (kind == "vrs") return U("script Varnel (*.vrs)");
  return U("tous (*.*) (*)");
}

// Quick buttons are not auto-default, so giving one focus does not take Enter away from OK, the
// dialog's default button.
QPushButton* Button(QWidget* parent, const char* caption, const char* name) {
  auto* b = new QPushButton(U(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// Copies a chosen sound into the project's HLP16 and HLP32 folders and its root folder. It then
// adds the root copy to the baggage, even when some copies failed.
void CopySound(const std::string& file) {
  const std::string folder = ProjectFolder();
  if (folder.empty()) return;
  const std::string name = ExtractFileName(file);
  // A failed copy leaves the macro as it is: the author sees the sound missing at publication.
  for (const std::string& target : {folder + "HLP16/" + name, folder + "HLP32/" + name, folder + name}) {
    try {
      CopyFileKeepDate(file, target);
    } catch (const std::exception&) {
    }
  }
  AddToBaggage(folder + name);
}

}  // namespace

TDlgMacro::TDlgMacro(QWidget* owner, const std::string& text) : QDialog(owner) {
  setObjectName("DlgMacro");
  setWindowFlag(Qt::FramelessWindowHint);
  // Pushes the macro help topic here; the destructor pops it, so the two calls must stay paired.
  if (TkaskF1* help = HelpTopics()) help->PushTopic("html/les_macro_commandes.htm");
  WriteOutlineDumps(VrProject() != nullptr ? VrProject()->ProjectFile : std::string());
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  auto* caption = new QLabel(U(" Editeur de macro-commandes"), this);
  caption->setObjectName("thecaption");
  caption->setStyleSheet("font-weight: bold; background: #2a4d7f; color: white; padding: 3px;");
  Aide = new QToolButton(this);
  Aide->setObjectName("Aide");
  Aide->setText("?");
  fermer = new QToolButton(this);
  fermer->setObjectName("X");
  fermer->setText("X");
  bar->addWidget(caption, 1);
  bar->addWidget(Aide);
  bar->addWidget(fermer);
  layout->addLayout(bar);

  MacroTxt = new QPlainTextEdit(this);
  MacroTxt->setObjectName("MacroTxt");
  MacroTxt->setMinimumHeight(80);
  layout->addWidget(MacroTxt);

  auto* quick = new QGridLayout();
  LienInterne = Button(this, "Lien interne", "LienInterne");
  LancerProgramme = Button(this, "Lancer programme", "LancerProgramme");
  JouerWav = Button(this, "Jouer un .WAV", "JouerWav");
  OuvrirDocument = Button(this, "Ouvrir document", "OuvrirDocument");
  LienInternet = Button(this, "Lien Internet", "LienInternet");
  Javascript = Button(this, "Javascript", "Javascript");
  Accueil = Button(this, "Accueil", "Accueil");
  Retour = Button(this, "Retour", "Retour");
  Precedente = Button(this, "Précédente", "Precedente");
  Suivante = Button(this, "Suivante  ", "Suivante");
  NiveauSuperieur = Button(this, "Niveau supérieur", "NiveauSuperieur");
  const std::vector<QPushButton*> quickButtons = {LienInterne, LancerProgramme, JouerWav, OuvrirDocument,
                                                  LienInternet, Javascript,     Accueil,  Retour,
                                                  Precedente,  Suivante,        NiveauSuperieur};
  // Places eleven buttons in a grid six columns wide: i / 6 gives the row and i % 6 the column. So
  // Javascript (i = 5) ends row 0, and Accueil (i = 6) starts row 1 at column 0.
  for (std::size_t i = 0; i < quickButtons.size(); ++i)
    quick->addWidget(quickButtons[i], static_cast<int>(i / 6), static_cast<int>(i % 6));
  layout->addLayout(quick);

  Onglets = new QTabBar(this);
  Onglets->setObjectName("Onglets");
  for (const TMacroCategory& tab : MacroCatalogue()) Onglets->addTab(AnsiToQString(tab.Tab));
  layout->addWidget(Onglets);
  ListeMacros = new QListWidget(this);
  ListeMacros->setObjectName("ListeMacros");
  ListeMacros->setMinimumHeight(160);
  layout->addWidget(ListeMacros, 1);

  auto* bottom = new QHBoxLayout();
  Modules = new QComboBox(this);
  Modules->setObjectName("Modules");
  Modules->addItems({U("Ouvrir un Q.C.M"), U("Lancer une fiche script"), U("Lancer un script")});
  Modules->setCurrentIndex(0);
  Extensions = Button(this, "Modules d'extensions", "Extensions");
  OK = new QPushButton(U("OK"), this);
  OK->setObjectName("OK");
  OK->setDefault(true);
  bottom->addWidget(Modules);
  bottom->addWidget(Extensions);
  bottom->addStretch();
  bottom->addWidget(OK);
  layout->addLayout(bottom);

  // The room is 240 minus the ANSI length of the editor's selection, never below 0. A 40-character
  // selection leaves 200; with no source editor the room stays 240.
  if (QsciScintilla* source = MainWindowCommands().SourceEditor())
    maxLength_ = std::max(0, 240 - static_cast<int>(QStringToAnsi(source->selectedText()).size()));
  MacroTxt->setPlainText(AnsiToQString(text));
  MacroTxt->moveCursor(QTextCursor::End);
  // accepted_ holds the last text that passed the length rule; the textChanged handler puts it
  // back when an edit is refused.
  accepted_ = MacroTxt->toPlainText();
  // Growth past the room is refused; a text given longer than it is kept as it is.
  connect(MacroTxt, &QPlainTextEdit::textChanged, this, [this] {
    const QString now = MacroTxt->toPlainText();
    // An edit is refused only when the text is over the room and also longer than before. With a
    // room of 200, a 201st character is undone. A text given at 250 characters can be cut to 249
    // but not grown back to 250.
    if (now.size() > maxLength_ && now.size() > accepted_.size()) {
      // Blocks textChanged while the old text is restored, so the handler does not run again on
      // its own restore.
      const QSignalBlocker quiet(MacroTxt);
      // Puts the caret back where it was, clamped to the restored length so it cannot point past
      // the end.
      const int caret = std::min(MacroTxt->textCursor().position(), static_cast<int>(accepted_.size()));
      MacroTxt->setPlainText(accepted_);
      QTextCursor cursor = MacroTxt->textCursor();
      cursor.setPosition(caret);
      MacroTxt->setTextCursor(cursor);
      return;
    }
    accepted_ = now;
  });
  // Fills the list with the first tab before any choice is made; tab_ starts at 0 to match.
  ShowTab(0);

  // Default picker, replaceable through the public member. It starts in the INI's Macro Dir; for
  // scripts it starts in the SCRIPT folder, with Macro Dir as fallback. It returns the ANSI path,
  // or empty when cancelled. Only ChooseFile writes the chosen folder back to the INI.
  PickFile = [this](const std::string& kind) {
    TIniFile32* ini = GetAppIni();
    std::string folder = ini != nullptr ? ini->ReadString("CONFIG", "Macro Dir", "") : std::string();
    if (kind == "vrs" && ini != nullptr) folder = ini->ReadString("CONFIG", "SCRIPT", folder);
    const QString chosen =
        QFileDialog::getOpenFileName(this, U("Choisir un fichier"), AnsiToQString(folder), FileFilter(kind));
    return chosen.isEmpty() ? std::string() : QStringToAnsi(chosen);
  };

  connect(Onglets, &QTabBar::currentChanged, this, [this](int index) { ShowTab(index); });
  // Each item carries the bare macro name in UserRole, so the template shown beside the name never
  // reaches InsertMacro.
  connect(ListeMacros, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { InsertMacro(QStringToAnsi(item->data(Qt::UserRole).toString())); });
  // Selects the catalogue tab with the given caption and calls ShowTab directly, because
  // setCurrentIndex emits no change when that tab is already current. InsertMacro then looks the
  // name up in that tab. If no tab has the caption, the tab on show is kept, and a name absent
  // from it inserts nothing.
  auto onTab = [this](const char* tab, const char* name) {
    const auto& catalogue = MacroCatalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i)
      if (catalogue[i].Tab == tab) {
        Onglets->setCurrentIndex(static_cast<int>(i));
        ShowTab(static_cast<int>(i));
      }
    InsertMacro(name);
  };
  connect(LienInterne, &QPushButton::clicked, this, [onTab] { onTab("Liens", "JumpId"); });
  connect(LancerProgramme, &QPushButton::clicked, this, [onTab] { onTab("Programmes", "ExecProgram"); });
  connect(OuvrirDocument, &QPushButton::clicked, this, [onTab] { onTab("Programmes", "ExecFile"); });
  connect(JouerWav, &QPushButton::clicked, this, [this, onTab] {
    // Hides the editor while the sound is chosen and copied, and shows it again whatever the
    // outcome.
    hide();
    onTab("Medias", "sndPlaySound");
    show();
  });
  connect(LienInternet, &QPushButton::clicked, this, [this] {
    std::string macro, extras;
    // Inserts text only when the web link dialog is confirmed and has produced a macro.
    if (EditWebLink(this, std::string(), false, macro, extras) && !macro.empty()) InsertText(macro);
  });
  // Replaces the whole memo rather than inserting at the caret; the change still goes through the
  // length check.
  connect(Javascript, &QPushButton::clicked, this, [this] { MacroTxt->setPlainText("javascript:"); });
  connect(Accueil, &QPushButton::clicked, this, [this] { InsertText("Contents()"); });
  connect(Retour, &QPushButton::clicked, this, [this] { InsertText("Back()"); });
  connect(Precedente, &QPushButton::clicked, this, [this] { InsertText("Prev()"); });
  connect(Suivante, &QPushButton::clicked, this, [this] { InsertText("Next()"); });
  connect(NiveauSuperieur, &QPushButton::clicked, this, [this] { InsertText("Up()"); });
  connect(Extensions, &QPushButton::clicked, this, [this] {
    // The combo's three entries map to index 0 questionnaire, 1 script form and 2 script. Each
    // case inserts nothing when the file choice is cancelled.
    switch (Modules->currentIndex()) {
      case 0: {
        const std::string file = ChooseQuestionnaire(this);
        if (!file.empty())
          InsertText("RunModalForm(qchPath,\"" + ChangeFileExt(ExtractFileName(file), "") + "\",\"\")");
        break;
      }
      case 1: {
        const std::string file = PickFile("dfm");
        if (file.empty()) break;
        // Records the script's folder before the call text is inserted. These cases call PickFile
        // directly, so Macro Dir in the INI is not updated.
        AddScriptFolder(file);
        InsertText("RunModalForm(qchPath,\"" + ChangeFileExt(ExtractFileName(file), "") + "\",\"parametres\")");
        break;
      }
      case 2: {
        const std::string file = PickFile("vrs");
        if (file.empty()) break;
        AddScriptFolder(file);
        // Scripts keep their extension in the call, unlike the forms above.
        InsertText("Script(qchPath,\"" + ExtractFileName(file) + "\")");
        break;
      }
      default:
        break;
    }
  });
  // RunMacroEditor treats only result 1 as confirmation; result 2 comes from the close button and
  // from Escape.
  connect(OK, &QPushButton::clicked, this, [this] { done(1); });
  connect(fermer, &QToolButton::clicked, this, [this] { done(2); });
  connect(Aide, &QToolButton::clicked, this, [] {
    if (TkaskF1* help = HelpTopics(); help != nullptr && help->HelpSystem != nullptr) help->HelpSystem->ShowContext(45);
  });
  CenterControlOnMouse(this);
}

TDlgMacro::~TDlgMacro() {
  // Pops the help topic pushed by the constructor.
  if (TkaskF1* help = HelpTopics()) help->PopTopic();
}

void TDlgMacro::ShowTab(int index) {
  const auto& catalogue = MacroCatalogue();
  // An out-of-range index, such as -1 from a tab bar with no current tab, leaves both the list and
  // tab_ untouched.
  if (index < 0 || index >= static_cast<int>(catalogue.size())) return;
  tab_ = index;
  ListeMacros->clear();
  const TMacroCategory& tab = catalogue[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < tab.Names.size(); ++i) {
    // A tab may have fewer templates than names; a missing template counts as empty.
    const std::string& templ = i < tab.Templates.size() ? tab.Templates[i] : std::string();
    std::string shown = tab.Names[i];
    // Only a template containing a backquote is shown beside its name, wrapped in double
    // backquotes.
    if (templ.find('`') != std::string::npos) shown += "  ``" + templ + "``";
    auto* item = new QListWidgetItem(AnsiToQString(shown), ListeMacros);
    item->setData(Qt::UserRole, AnsiToQString(tab.Names[i]));
  }
}

void TDlgMacro::InsertText(const std::string& text) {
  QTextCursor cursor = MacroTxt->textCursor();
  const std::string all = QStringToAnsi(MacroTxt->toPlainText());
  // The separator test sees the whole text and the caret before anything is inserted. With a
  // selection, the first insertText replaces it, whether that text is ";" or the macro itself.
  if (NeedsMacroSeparator(all, cursor.position(), cursor.hasSelection())) cursor.insertText(";");
  cursor.insertText(AnsiToQString(text));
  MacroTxt->setTextCursor(cursor);
}

void TDlgMacro::Refer(const std::string& title) {
  // Binary search keeps referred_ sorted and free of duplicates: with {"A","C"}, "B" goes between
  // them and a second "C" is dropped.
  const auto at = std::lower_bound(referred_.begin(), referred_.end(), title);
  if (at == referred_.end() || *at != title) referred_.insert(at, title);
}

std::string TDlgMacro::ChooseFile(const std::string& kind) {
  // An unset PickFile is treated like a cancelled choice.
  const std::string file = PickFile ? PickFile(kind) : std::string();
  if (file.empty()) return {};
  // The chosen file's folder becomes the starting folder for the next PickFile.
  if (TIniFile32* ini = GetAppIni()) ini->WriteString("CONFIG", "Macro Dir", ExtractFilePath(file));
  return file;
}

std::string TDlgMacro::BuildMacro(const std::string& name, const std::string& templ) {
  // Macros with fixed text need no dialog. An empty name also stops here and returns that text.
  const std::string fixed = StaticMacroText(name, templ);
  if (!fixed.empty() || name.empty()) return fixed;
  static const char* const topicMacros[] = {"SetContents", "JumpContents", "JumpContext", "JumpId",
                                            "PopupContext", "PopupId", "JumpKeyword"};
  for (const char* t : topicMacros) {
    if (name != t) continue;
    const TLinkTargetChoice choice = ChooseLinkTarget();
    // An empty target ends the macro, with nothing inserted.
    if (choice.Target.empty()) return {};
    std::string keyword;
    // Only JumpKeyword asks for a keyword; cancelling that prompt drops the whole macro.
    if (name == "JumpKeyword" &&
        !InputTextDialog(this, MsgMacroAssistant(), MsgEnterKeyword(), "html/mots_clefs.htm", 50, keyword))
      return {};
    // A topic of another project has no local facts: the target itself becomes the name. An empty
    // project name falls back to the open project's name.
    const TLinkTopicFacts facts = ChoseOtherProject(choice) ? TLinkTopicFacts{} : LinkTopicFacts(choice.Target);
    TLinkTopicFacts used = facts;
    if (ChoseOtherProject(choice)) used.Name = choice.Target;
    if (used.ProjectName.empty() && VrProject() != nullptr) used.ProjectName = VrProject()->GetProjectName();
    const std::string text = BuildTopicMacro(name, choice, used, keyword);
    if (text.empty()) return {};
    // Another project's help file goes into the baggage. A local target's title is referred
    // instead, so RunMacroEditor returns its record. Neither happens when the built text is empty.
    if (ChoseOtherProject(choice)) AddToBaggage(choice.HelpFile);
    else Refer(TargetTitle(choice.Target));
    return text;
  }
  if (name == "AddAccelerator" || name == "RemoveAccelerator") {
    const std::string key = ChooseMacroKey(this);
    if (key.empty()) return {};
    // A key K gives AA(K," macro ") for AddAccelerator and RA(K) for RemoveAccelerator; an empty
    // key from a cancelled dialog inserts nothing.
    return name == "AddAccelerator" ? "AA(" + key + ",\" macro \")" : "RA(" + key + ")";
  }
  if (name == "CreateBackScreen" || name == "ChangeBackScreen") {
    const std::string background = ChooseBackground(this);
    if (background.empty()) return {};
    // Only CreateBackScreen gets the extra ,"",hfs: parameters P give CreateBackScreen(P,"",hfs)
    // or ChangeBackScreen(P).
    return name + "(" + background + (name == "CreateBackScreen" ? ",\"\",hfs" : "") + ")";
  }
  if (name == "FxMoving") {
    const std::string direction = ChooseYoyoDirection(this);
    // The direction is "1" to "8": for example, "3" gives FxMoving(hwndApp,3," macro ").
    return direction.empty() ? std::string() : "FxMoving(hwndApp," + direction + ",\" macro \")";
  }
  if (name == "HelpHintProp") {
    const THintChoice hint = ChooseHintProperties(this);
    if (!hint.Accepted) return {};
    return name + HintPropertiesParameters(hint.Background, hint.Frame, hint.FontColour, hint.ShadowColour, hint.Size);
  }
  // Describes macros whose only parameter is a file: kind picks the dialog filter, and before and
  // after wrap the argument built from the file.
  struct TFileMacro {
    const char* name;
    const char* kind;
    const char* before;
    const char* after;
  };
  static const TFileMacro files[] = {{"SetHelpOnFile", "HLP", "SetHelpOnFile(", "')"},
                                     {"ExecProgram", "prog", "EP(", "',0)"},
                                     {"RegisterRoutine", "DLL", "RR(", "',`fonction',`format')"},
                                     {"ExecFile", "all", "EF(", "',,0,)"},
                                     {"sndPlaySound", "WAV", "sndPlaySound(", "',0)"},
                                     {"PlayVideo", "AVI", "PlayVideo(", "',160,160)"},
                                     {"RunVideo", "AVI", "RunVideo(", "',160,160)"}};
  for (const TFileMacro& f : files) {
    if (name != f.name) continue;
    const std::string file = ChooseFile(f.kind);
    if (file.empty()) return {};
    // Copies a sound into the project before the macro names it.
    if (std::string(f.kind) == "WAV") CopySound(file);
    return f.before + MacroFileArgument(file) + f.after;
  }
  // A name with no fixed text and no branch here yields empty text, which InsertMacro skips.
  return {};
}

void TDlgMacro::InsertMacro(const std::string& name) {
  const auto& catalogue = MacroCatalogue();
  // Looks names up only in the tab on show, so a name that belongs to another tab inserts nothing.
  if (tab_ < 0 || tab_ >= static_cast<int>(catalogue.size())) return;
  const TMacroCategory& tab = catalogue[static_cast<std::size_t>(tab_)];
  const auto at = std::find(tab.Names.begin(), tab.Names.end(), name);
  if (at == tab.Names.end()) return;
  const std::size_t i = static_cast<std::size_t>(at - tab.Names.begin());
  // Passes the template at the same index as the name, or empty when the tab has fewer templates.
  const std::string text = BuildMacro(name, i < tab.Templates.size() ? tab.Templates[i] : std::string());
  if (!text.empty()) InsertText(text);
}

void TDlgMacro::keyPressEvent(QKeyEvent* event) {
  // Escape closes the dialog like the X button, with result 2.
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TDlgMacro::mousePressEvent(QMouseEvent* event) {
  // The window is frameless, so dragging its body moves it. The press stores the pointer's offset
  // from the frame's corner, and each move with the left button held keeps that offset.
  from_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TDlgMacro::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - from_);
  QDialog::mouseMoveEvent(event);
}

bool RunMacroEditor(QWidget* owner, const std::string& text, std::string& edited, std::vector<int>& targetRecords) {
  // Builds the catalogue on first use; later dialogs reuse it.
  if (MacroCatalogue().empty()) BuildMacroCatalogue();
  TDlgMacro dialog(owner, text);
  // On any result other than OK, edited and targetRecords are left as they were.
  if (dialog.exec() != 1) return false;
  edited = QStringToAnsi(dialog.MacroTxt->toPlainText());
  // Clears the records before filling them, so none from an earlier run remain; GetTopicRecord
  // maps each referred title to one record.
  targetRecords.clear();
  // An object of the library is no topic: its links are not the project's.
  if (!LibraryObjectMode)
    for (const std::string& title : dialog.ReferredTitles()) targetRecords.push_back(GetTopicRecord(title));
  return true;
}

std::string EditMacro(QWidget* owner, const std::string& text) {
  std::string edited;
  std::vector<int> records;
  if (!RunMacroEditor(owner, text, edited, records)) return {};
  // Registers each record with both the old and the new text. An accepted empty memo also returns
  // empty, the same as a cancel.
  for (int record : records) RegisterEditorLink(text, edited, record);
  return edited;
}

std::string BuildTopicLinkMarkup(const std::string& caption) {
  TLinkTargetChoice choice = ChooseLinkTarget();
  // Cuts the project or window name to its first 20 characters before use.
  choice.ProjectOrWindow = choice.ProjectOrWindow.substr(0, 20);
  if (choice.Target.empty()) return {};
  TLinkTopicFacts facts = ChoseOtherProject(choice) ? TLinkTopicFacts{} : LinkTopicFacts(choice.Target);
  if (facts.ProjectName.empty() && VrProject() != nullptr) facts.ProjectName = VrProject()->GetProjectName();
  bool seeAlso = false;
  // The markup builder sets seeAlso; when it is true, the target is added as a see-also link of
  // the project's current topic.
  const std::string markup = BuildTopicLinkMarkupText(caption, choice, facts, seeAlso);
  if (markup.empty()) return {};
  if (ChoseOtherProject(choice)) AddToBaggage(choice.HelpFile);
  if (seeAlso)
    if (TkaskVrProject* project = VrProject()) project->AddSeeAlsoLink(project->CurrentTopic, choice.Target);
  return markup;
}
