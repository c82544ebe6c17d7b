/*
 * Builds the floating formatting toolbar: a frameless, always-on-top tool window that
 * ShowEditorToolbar creates on demand, keeps in a guarded pointer and that is deleted when closed.
 * Each button or menu entry carries an action code. Act stores that code in ActionCode, hides the
 * window and hands the whole toolbar to the installed dialog host, which reads its fields. Each
 * showing or activation refills the class list, the current topic's bookmarks and the component
 * bar. While the toolbar is visible, keys typed on it are reposted to the markup editor and the
 * toolbar hides.
 */
#include "editor/dialogs/format_toolbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include "platform/scintilla/qscintilla.h"
#include <memory>

#include "editor/dialogs/editor_dialog_host.h"
#include "mainwindow/components/component_tabs.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/vcl/classes.h"
#include "project/object/vr_project.h"
#include "services/files/file_routines.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/link_dialog_codes.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "topic/markup/image_topic.h"

namespace {

// Shorthand for the UTF-8 literals, with accented text, that the labels use throughout.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A function-local static holds the one toolbar pointer. QPointer turns null once the window is
// deleted on close, which is how ShowEditorToolbar knows it must build a new one.
QPointer<TFtool>& Toolbar() {
  static QPointer<TFtool> toolbar;
  return toolbar;
}

// TColor holds red in the low byte, green in the next and blue above it. For example, 0x336699
// gives red 0x99, green 0x66 and blue 0x33.
QColor AsQColor(TColor c) {
  const unsigned v = static_cast<unsigned>(c);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// The inverse of AsQColor; alpha is dropped.
TColor AsTColor(const QColor& c) {
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

TFtool::TFtool() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("Ftool");
  // With delete-on-close, closing destroys the window, and the Toolbar() pointer becomes null.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The handle: a press on it moves the window.
  p2 = new QFrame(this);
  p2->setObjectName("p2");
  p2->setFixedHeight(8);
  p2->setCursor(Qt::SizeAllCursor);
  // The event filter turns a press here into a system move.
  p2->installEventFilter(this);
  outer->addWidget(p2);
  // Two rows of three groups keep the window small beside the editor.
  auto* body = new QGridLayout();
  body->setContentsMargins(2, 2, 2, 2);
  body->setSpacing(2);
  outer->addLayout(body);
  // Running count of groups: the nth group goes to row n / 3, column n % 3, so the six groups fill
  // two rows.
  int groups = 0;

  // Each call makes one captioned panel, places it in the grid and returns its inner layout for
  // the caller to fill.
  auto group = [&](const char* title, QFrame*& panel, const char* name) {
    panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(3, 1, 3, 3);
    v->setSpacing(2);
    auto* caption = new QLabel(U(title), panel);
    caption->setStyleSheet("font-size: 8pt; color: #333;");
    v->addWidget(caption);
    body->addWidget(panel, groups / 3, groups % 3);
    ++groups;
    return v;
  };
  // Every button gets its code as the "tag" property and goes through the event filter, so keys
  // typed on it reach the editor. Only a positive code is connected to Act; buttons given 0 get
  // their own handlers elsewhere.
  auto tool = [&](QWidget* parent, const char* name, const char* text, const char* hint, int code) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(U(text));
    b->setToolTip(U(hint));
    b->setAutoRaise(true);
    b->setProperty("tag", code);
    b->installEventFilter(this);
    if (code > 0) connect(b, &QToolButton::clicked, this, [this, code] { Act(code); });
    return b;
  };
  auto row = [](QVBoxLayout* v) {
    auto* h = new QHBoxLayout();
    h->setSpacing(1);
    v->addLayout(h);
    return h;
  };

  QFrame* styleGroup = nullptr;
  QVBoxLayout* style = group("Style", styleGroup, "Panel4");
  Panel4 = styleGroup;
  css = new QComboBox(Panel4);
  css->setObjectName("css");
  css->setEditable(true);
  css->setMaxVisibleItems(24);
  css->setMinimumWidth(120);
  css->setProperty("tag", 30);
  style->addWidget(css);
  QHBoxLayout* styleRow = row(style);
  // Code 0 here: its click is connected further down to reset CssTag and run Act(30).
  tfXPButton4 = tool(Panel4, "tfXPButton4", "css", "Appliquer le style css", 0);
  tfXPButton11 = tool(Panel4, "tfXPButton11", "G", "gras", 31);
  tfXPButton12 = tool(Panel4, "tfXPButton12", "I", "italique", 32);
  enrichi = tool(Panel4, "enrichi", "Enrichir", "Dialogue d'enrichissement de texte...", 0);
  // The tag 1 is set after creation because passing 1 to tool would also connect the button to
  // Act; its click opens ChooseFont instead.
  enrichi->setProperty("tag", 1);
  for (QToolButton* b : {tfXPButton4, tfXPButton11, tfXPButton12, enrichi}) styleRow->addWidget(b);

  QFrame* formatGroup = nullptr;
  QVBoxLayout* format = group("Formatage", formatGroup, "Panel10");
  Panel10 = formatGroup;
  QHBoxLayout* formatRow1 = row(format);
  QHBoxLayout* formatRow2 = row(format);
  key = tool(Panel10, "key", "H", "Définir un titre", 0);
  tfXPButton5 = tool(Panel10, "tfXPButton5", "¶", "Paragraphe", 0);
  sbbkg = tool(Panel10, "sbbkg", "DIV", "Division (DIV)", 150);
  sbtlistnum = tool(Panel10, "sbtlistnum", "1.", "Création d'une liste", 38);
  sbtlistpuce = tool(Panel10, "sbtlistpuce", "▦",
                     "Génération d'un tableau à partir de texte séparé par des tabulation ou autre caractère", 701);
  tfXPButton15 = tool(Panel10, "tfXPButton15", "i", "Insertion d'une boîte d'information", 702);
  taghtml = tool(Panel10, "taghtml", "<>", "Définir un bloc contenant du code html", 0);
  expand = tool(Panel10, "expand", "±", "Boîte expansible", 151);
  for (QToolButton* b : {key, tfXPButton5, sbbkg, sbtlistnum}) formatRow1->addWidget(b);
  for (QToolButton* b : {sbtlistpuce, tfXPButton15, taghtml, expand}) formatRow2->addWidget(b);
  Popuptitre = new QMenu(this);
  Popuptitre->setObjectName("Popuptitre");
  for (int level = 1; level <= 6; ++level) {
    QAction* a = Popuptitre->addAction(U("Titre ") + QString::number(level));
    a->setProperty("tag", 10 + level);
    // Heading level n runs action 500 + n, so Titre 1 gives 501 and Titre 6 gives 506, while the
    // entry's tag holds 10 + n.
    connect(a, &QAction::triggered, this, [this, level] { Act(10 + level + 490); });
  }
  poppara = new QMenu(this);
  poppara->setObjectName("poppara");
  const char* paragraphs[4] = {"Aligner à gauche", "Centrer", "Aligner à droite", "Autres options..."};
  for (int i = 0; i < 4; ++i) {
    QAction* a = poppara->addAction(U(paragraphs[i]));
    a->setProperty("tag", 600 + i);
    // The four entries run actions 600 to 603 in menu order.
    connect(a, &QAction::triggered, this, [this, i] { Act(600 + i); });
  }
  PopupTag = new QMenu(this);
  PopupTag->setObjectName("PopupTag");
  QAction* pre = PopupTag->addAction(U("PRE : préservation de l'indentation"));
  pre->setProperty("tag", 160);
  connect(pre, &QAction::triggered, this, [this] { Act(160); });
  QAction* zone = PopupTag->addAction(U("zone contenant des balises HTML"));
  zone->setProperty("tag", 900);
  connect(zone, &QAction::triggered, this, [this] { Act(900); });
  // These three buttons only open menus, at the pointer rather than under the button; the menu
  // entries carry the action codes.
  connect(key, &QToolButton::clicked, this, [this] { Popuptitre->popup(QCursor::pos()); });
  connect(tfXPButton5, &QToolButton::clicked, this, [this] { poppara->popup(QCursor::pos()); });
  connect(taghtml, &QToolButton::clicked, this, [this] { PopupTag->popup(QCursor::pos()); });

  QFrame* linkGroup = nullptr;
  QVBoxLayout* linksLayout = group("Liens", linkGroup, "Panel2");
  Panel2 = linkGroup;
  QHBoxLayout* linkRow1 = row(linksLayout);
  link = tool(Panel2, "link", "→", "Lien vers une rubrique", 2);
  tfXPButton13 = tool(Panel2, "tfXPButton13", "#", "Lien interne (signet)", 201);
  btnet = tool(Panel2, "btnet", "@", "Lien vers internet (http ou mail) ", 200);
  macro = tool(Panel2, "macro", "M", "Définir une macrocommande", 5);
  rubs = tool(Panel2, "rubs", "≡", "Chaque ligne du texte sélectionné correspondra à une rubrique", 7);
  for (QToolButton* b : {link, tfXPButton13, btnet, macro, rubs}) linkRow1->addWidget(b);
  QHBoxLayout* linkRow2 = row(linksLayout);
  signets = new QComboBox(Panel2);
  signets->setObjectName("signets");
  signets->setProperty("tag", 30);
  signets->setMinimumWidth(90);
  linksignet = tool(Panel2, "linksignet", "Lien vers signet", "Lien vers le signet", 500);
  linkRow2->addWidget(signets, 1);
  linkRow2->addWidget(linksignet);
  links = new QComboBox(Panel2);
  links->setObjectName("links");
  links->setToolTip(U("Lien vers..."));
  links->addItems({U("Accueil"), U("Début chapitre"), U("Niveau supérieur"), U("Rubrique précédente"),
                   U("Rubrique suivante")});
  // Starts unselected so the placeholder shows; the handler resets the index after each choice.
  links->setCurrentIndex(-1);
  links->setPlaceholderText(U("Lien vers..."));
  linksLayout->addWidget(links);
  connect(links, &QComboBox::activated, this, [this](int index) {
    // NavigationLinkCode maps the list index to an action code; a code of 0 or less runs nothing.
    const int code = NavigationLinkCode(index);
    links->setCurrentIndex(-1);
    if (code > 0) Act(code);
  });

  QFrame* componentGroup = nullptr;
  QVBoxLayout* components = group("Composants", componentGroup, "Panel1");
  Panel1 = componentGroup;
  scripts = new QTabBar(Panel1);
  scripts->setObjectName("scripts");
  scripts->setDrawBase(false);
  scripts->setExpanding(false);
  components->addWidget(scripts);
  barre_script = new QWidget(Panel1);
  barre_script->setObjectName("barre_script");
  barLayout_ = new QHBoxLayout(barre_script);
  barLayout_->setContentsMargins(0, 0, 0, 0);
  barLayout_->setSpacing(1);
  // The trailing stretch stays the layout's last item: component buttons are inserted before it,
  // and ClearComponentButtons stops once only it remains.
  barLayout_->addStretch();
  components->addWidget(barre_script);
  // Changing tab refills the bar; LoadComponentBar blocks this signal while it rebuilds the tabs.
  connect(scripts, &QTabBar::currentChanged, this, [] { FillToolScriptBar(); });

  QFrame* textGroup = nullptr;
  QVBoxLayout* text = group("Texte", textGroup, "PanelTexte");
  QHBoxLayout* textRow = row(text);
  templ = tool(textGroup, "template", "G+", "Créer un gabarit", 799);
  tfXPButton9 = tool(textGroup, "tfXPButton9", "Déf", "Ajouter une définition pour le mot sélectionnée", 400);
  tfXPButton10 = tool(textGroup, "tfXPButton10", "Clé", "Ajouter aux mots clefs de la rubrique", 401);
  sbif = tool(textGroup, "sbif", "IF", "Directives conditionnelles", 137);
  tfXPButton3 = tool(textGroup, "tfXPButton3", "É", "Accentuer la première lettre", 1000);
  for (QToolButton* b : {templ, tfXPButton9, tfXPButton10, sbif, tfXPButton3}) textRow->addWidget(b);

  QFrame* clipGroup = nullptr;
  QVBoxLayout* clip = group("Presse-Papiers", clipGroup, "PanelPresse");
  QHBoxLayout* clipRow = row(clip);
  tfXPButton6 = tool(clipGroup, "tfXPButton6", "Couper", "Couper", 11);
  tfXPButton7 = tool(clipGroup, "tfXPButton7", "Copier", "Copier", 10);
  tfXPButton8 = tool(clipGroup, "tfXPButton8", "Coller", "Coller", 12);
  for (QToolButton* b : {tfXPButton6, tfXPButton7, tfXPButton8}) clipRow->addWidget(b);

  // The background panels: the button face darkened by 32 on each channel.
  const QColor face = palette().color(QPalette::Button);
  // DarkenColorBy works on TColor, hence the round trip through AsTColor and back.
  const QColor dark = AsQColor(DarkenColorBy(AsTColor(face), 32));
  // Only these five frames get the dark fill; the Texte and Presse-Papiers groups keep the default
  // background.
  for (QFrame* panel : {Panel4, Panel10, Panel2, Panel1, p2}) {
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, dark);
    panel->setPalette(p);
  }

  // Any edit or choice in the class box resets CssTag to -1. FillClasses blocks these signals and
  // restores the old tag itself.
  connect(css, &QComboBox::currentTextChanged, this, [this] { CssTag = -1; });
  connect(css, &QComboBox::activated, this, [this] { CssTag = -1; });
  connect(tfXPButton4, &QToolButton::clicked, this, [this] {
    CssTag = -1;
    Act(30);
  });
  connect(enrichi, &QToolButton::clicked, this, [this] { ChooseFont(); });
  // Both the combo and its line edit are filtered: Return in either runs action 30, and a double
  // click opens the style-sheet options.
  css->installEventFilter(this);
  css->lineEdit()->installEventFilter(this);
  signets->installEventFilter(this);
  // The tabs load once per toolbar object; a toolbar rebuilt after a close loads them again.
  LoadComponentBar();
}

void TFtool::Act(int code) {
  // ActionCode is set before the host runs so that ApplyFormatTool can read it; the window is
  // hidden before the edit is made.
  ActionCode = code;
  hide();
  EditorDialogHost().ApplyFormatTool(*this);
}

void TFtool::ChooseFont() {
  // -1 records that this button leaves no formatting action pending.
  ActionCode = -1;
  // Stand-in: the quick font dialog is not built; the author is told it is
  // not available yet, and the toolbar stays shown with nothing applied.
  VrMessageBox().ShowInfo(MsgCommandUnavailable());
}

void TFtool::LoadComponentBar() {
  // The catalogue is reopened on each load, and the previous ini object is deleted first.
  const std::string catalogue = WorkFolder() + "SYSTEM.VRN/composants.ini";
  delete ComponentsIni;
  ComponentsIni = new TIniFile32(catalogue);
  std::vector<std::string> projects;
  if (TIniFile32* app = GetAppIni())
    for (int n = 0; n < KnownProjectCount; ++n) projects.push_back(app->ReadString("Projets", "P" + std::to_string(n), ""));
  TStringList values;
  ComponentsIni->ReadValues("scripts.tabs", values);
  std::vector<std::string> tabs;
  for (int i = 0; i < values.Count(); ++i) tabs.push_back(values[i]);
  TkaskVrProject* project = VrProject();
  const std::string current = project != nullptr ? project->GetProjectName() : std::string();
  bool templates = false;
  if (project != nullptr && !project->ProjectFolder.empty()) {
    TStringList found;
    // Templates count only when the project's SCRIPT folder holds at least one *.select.tvr file;
    // with no project or no folder they never do.
    ListFolderEntries(project->ProjectFolder + "SCRIPT", "*.select.tvr", &found);
    templates = found.Count() > 0;
  }
  // Signals are blocked while the tabs are removed and re-added, so currentChanged does not refill
  // the bar at each step.
  const QSignalBlocker quiet(scripts);
  while (scripts->count() > 0) scripts->removeTab(0);
  for (const std::string& tab : ToolbarComponentTabs(tabs, projects, current, templates))
    scripts->addTab(AnsiToQString(tab));
}

void TFtool::ClearComponentButtons() {
  // Removes every item but the last one, the stretch; deleting each button also drops its click
  // connection.
  while (barLayout_->count() > 1) {
    QLayoutItem* item = barLayout_->takeAt(0);
    delete item->widget();
    delete item;
  }
}

QToolButton* TFtool::AddComponentButton(const std::string& caption, const std::string& hint) {
  auto* b = new QToolButton(barre_script);
  b->setText(AnsiToQString(caption));
  b->setToolTip(AnsiToQString(hint));
  b->setAutoRaise(true);
  b->setProperty("tag", 700);
  // Inserted just before the trailing stretch, so buttons stay left-aligned in the order they are
  // added.
  barLayout_->insertWidget(barLayout_->count() - 1, b);
  // The hint, captured by value, becomes ComponentText for action 700; the caption is only the
  // label.
  connect(b, &QToolButton::clicked, this, [this, hint] {
    ComponentText = hint;
    Act(700);
  });
  return b;
}

void TFtool::FillClasses() {
  TStringList names;
  GetCssClassNames(&names);
  std::vector<std::string> classes;
  for (int i = 0; i < names.Count(); ++i) classes.push_back(names[i]);
  // clear() would wipe the typed text, so it is kept together with CssTag, and signals are blocked
  // so the refill leaves CssTag alone.
  const QString typed = css->currentText();
  const int tag = CssTag;
  const QSignalBlocker quiet(css);
  css->clear();
  // The classes are ordered by ClassHistory before they are listed.
  for (const std::string& c : OrderClassesByHistory(classes, ClassHistory)) css->addItem(AnsiToQString(c));
  css->setEditText(typed);
  CssTag = tag;
}

void TFtool::Refresh() {
  FillClasses();
  signets->clear();
  // The bookmark box is already cleared; without a markup editor it stays empty and disabled.
  QsciScintilla* editor = MainWindowCommands().MarkupEditor();
  bool any = false;
  if (editor != nullptr) {
    TkaskVrProject* project = VrProject();
    if (project != nullptr) {
      // The project saves its current topic before the bookmarks are collected from CurrentTopic.
      project->SaveCurrentTopicIfOpen();
      TImageTopic topic;
      topic.CollectBookmarks(project->CurrentTopic);
      for (int i = 0; i < topic.Bookmarks.Count(); ++i) signets->addItem(AnsiToQString(topic.Bookmarks[i]));
    }
    any = signets->count() > 0;
    // Selects the bookmark equal to the editor's selected text. findText gives -1 when none
    // matches, which leaves no item selected.
    signets->setCurrentIndex(signets->findText(editor->selectedText(), Qt::MatchExactly));
  }
  // With no editor or no bookmarks, both the box and the link button are disabled.
  signets->setEnabled(any);
  linksignet->setEnabled(any);
  FillToolScriptBar();
}

void TFtool::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The base handler runs first, then every list is refilled for this showing.
  Refresh();
}

void TFtool::changeEvent(QEvent* event) {
  // Refreshes each time the toolbar becomes the active window, so its lists match the editor's
  // current state.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Refresh();
  QWidget::changeEvent(event);
}

void TFtool::closeEvent(QCloseEvent* event) {
  // Closed, the toolbar goes; the next showing makes a new one.
  QWidget::closeEvent(event);
}

void TFtool::PassKeyToEditor(QKeyEvent* event) {
  QsciScintilla* editor = MainWindowCommands().MarkupEditor();
  if (editor == nullptr) return;
  QWidget* target = editor->viewport() != nullptr ? static_cast<QWidget*>(editor) : editor;
  // The key is copied and posted rather than sent, so it reaches the editor after this handler
  // returns; the toolbar then hides.
  QCoreApplication::postEvent(target, new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text(),
                                                    event->isAutoRepeat(), static_cast<ushort>(event->count())));
  hide();
}

void TFtool::keyPressEvent(QKeyEvent* event) {
  // While the toolbar is visible, every key goes to the editor instead of the toolbar's own
  // handling.
  if (isVisible()) {
    PassKeyToEditor(event);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFtool::keyReleaseEvent(QKeyEvent* event) {
  if (isVisible()) {
    PassKeyToEditor(event);
    return;
  }
  QWidget::keyReleaseEvent(event);
}

bool TFtool::eventFilter(QObject* watched, QEvent* event) {
  // A press on the handle asks the window system to move the window, and the press is consumed.
  if (watched == p2 && event->type() == QEvent::MouseButtonPress) {
    if (QWindow* window = windowHandle()) window->startSystemMove();
    return true;
  }
  const bool inCss = watched == css || watched == css->lineEdit();
  // Return or Enter, acted on at release, runs action 30 from the class box and from the bookmark
  // box alike.
  if ((inCss || watched == signets) && event->type() == QEvent::KeyRelease) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      Act(30);
      return true;
    }
  }
  if ((inCss || watched == signets) && event->type() == QEvent::MouseButtonDblClick) {
    // Opens page 3 of the project options, then refills the class list from the sheets as they now
    // stand.
    EditorDialogHost().ExecuteProjectOptions(3);
    FillClasses();
    return true;
  }
  // Keys typed on a button reach the editor, as typed on the toolbar itself.
  if (!inCss && watched != signets && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Space and Tab are left to the button, so a focused button can still be pressed with Space
    // and Tab still moves focus.
    if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Tab && isVisible()) {
      PassKeyToEditor(key);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ShowEditorToolbar(bool selectionHoldsCode) {
  QPointer<TFtool>& toolbar = Toolbar();
  // Only one toolbar exists at a time; a new one is built when the last was closed and deleted.
  if (toolbar.isNull()) toolbar = new TFtool();
  TFtool& t = *toolbar;
  // The conditional and structural buttons work on the "Édition" page only.
  const bool editing = MainWindowCommands().TopicView() == 0;
  for (QToolButton* b : {t.sbif, t.sbbkg, t.sbtlistpuce, t.sbtlistnum, t.btnet, t.templ, t.key}) b->setEnabled(editing);
  t.templ->setStyleSheet("QToolButton:hover { background: #cfe3f7; border: 1px solid #5b8fc7; }");
  // The link, macro and topic-list actions are disabled when the selection already holds a code.
  for (QToolButton* b : {t.macro, t.link, t.rubs}) b->setEnabled(!selectionHoldsCode);
  t.adjustSize();
  // The size is adjusted to the contents first, so placing near the pointer uses the final size.
  PlaceFormNearMouse(&t, 0, 20);
  t.show();
  t.raise();
}

void HideEditorToolbar() {
  // Only hides the window: it and its state are kept for the next showing.
  if (TFtool* t = Toolbar().data()) t->hide();
}

// Null when no toolbar exists.
TFtool* EditorToolbar() { return Toolbar().data(); }

void FreeEditorToolbar() {
  // Deletes the window outright; the next ShowEditorToolbar builds a fresh one.
  if (TFtool* t = Toolbar().data()) delete t;
  Toolbar() = nullptr;
}
