#include "mainwindow/main_form.h"
#include "editor/visual/editor_hooks.h"
#include "mainwindow/panels/object_builders.h"
#include "objects/dialogs/library_object_dialog.h"
#include "mainwindow/main_form_commands.h"
#include "mainwindow/log_viewer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QUrl>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <QWindow>
#include <cstdlib>

#include "editor/net/universal_browser.h"
#include "mainwindow/application_events.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/commands/editor_dialog_routes.h"
#include "editor/dialogs/format_toolbar.h"
#include "mainwindow/components/component_tabs.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form_services.h"
#include "services/ini/app_ini.h"
#include "mainwindow/main_state.h"
#include "mainwindow/commands/suggestion.h"
#include "mainwindow/main_store_view.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/output_folders.h"
#include "project/store/topic_store.h"
#include "project/containers/file_project.h"
#include "mainwindow/palette/palette.h"
#include "mainwindow/program_entry.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/ribbon/ribbon_commands.h"
#include "mainwindow/splitter.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "services/files/file_routines.h"
#include "services/files/system_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/image_topic.h"
#include "topic/display/topic_layout.h"
#include "mainwindow/topic_preview_pane.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/translation.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/help_links.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/winhelp_macros.h"
#include "services/windows/grayed_splash.h"
#include "services/windows/message_box.h"
#include "services/toolbox/version_check.h"

namespace {

TMainForm*& Instance() {
  static TMainForm* form = nullptr;
  return form;
}

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QString Css(TColor color) { return ToQColor(color).name(); }

void SetRowColours(QAbstractItemView* view, TColor even, TColor odd, TColor selected) {
  QPalette p = view->palette();
  p.setColor(QPalette::Base, ToQColor(even));
  p.setColor(QPalette::AlternateBase, ToQColor(odd));
  p.setColor(QPalette::Highlight, ToQColor(selected));
  view->setPalette(p);
  view->setAlternatingRowColors(true);
}

void SetBackground(QWidget* widget, TColor color) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, ToQColor(color));
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

// Keeps tool tips from showing while the user has switched them off.
class TTooltipFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

void ApplyTooltips(bool on) {
  static TTooltipFilter* filter = nullptr;
  if (!on && filter == nullptr) {
    filter = new TTooltipFilter(qApp);
    qApp->installEventFilter(filter);
  } else if (on && filter != nullptr) {
    qApp->removeEventFilter(filter);
    delete filter;
    filter = nullptr;
  }
}

}  // namespace

int TagOf(const QObject* object) { return object != nullptr ? object->property("Tag").toInt() : 0; }

void SetTag(QObject* object, int tag) {
  if (object != nullptr) object->setProperty("Tag", tag);
}

void TlastComposant::Add(QToolButton* button) {
  if (button == nullptr || Buttons.IndexOfObject(reinterpret_cast<std::intptr_t>(button)) >= 0) return;
  Buttons.AddObject(QStringToAnsi(button->objectName()), button);
}

TMainForm* MainForm() { return Instance(); }

TMainForm::TMainForm(const TMainFormStart& start) : start_(start) {
  Instance() = this;
  door_ = std::make_unique<TMainFormCommands>(*this);
  SetMainWindowCommands(door_.get());
  AskUser = [](const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return ShowMessageDlg(text, type, buttons);
  };
  NewVersionOffered = [] { return CheckForNewVersion(); };
  OpenAddress = [](const std::string& url) {
    if (!url.empty()) QDesktopServices::openUrl(QUrl(AnsiToQString(url)));
  };
  BuildLayout();
  try {
    FormCreate();
  } catch (...) {
    // The destructor does not run for a window whose creation failed part
    // way (a work folder that cannot be written): what it had installed for
    // the rest of the program is taken back here, before its parts go.
    WithdrawHooks();
    throw;
  }
}

void TMainForm::WithdrawHooks() {
  if (storeView_ && &StoreView() == storeView_.get()) SetTopicStoreView(nullptr);
  if (&ProjectWindow() == this) SetProjectWindow(nullptr);
  DisconnectServices();
  if (CurrentMarkupEditor == editorViews_.Page) CurrentMarkupEditor = nullptr;
  if (DialogFont == dialogFont_) DialogFont = nullptr;
  delete dialogFont_;
  dialogFont_ = nullptr;
  for (TIniFile32** ini : {&LibraryIni, &ComponentsIni, &ModulesIni}) {
    delete *ini;
    *ini = nullptr;
  }
  if (&IdleHandler() == &appEvents_) RemoveIdleHandler();
  if (&ActivationHandler() == &appEvents_) SetActivationHandler(nullptr);
  WithdrawDialogHost();
  if (door_ && &MainWindowCommands() == door_.get()) SetMainWindowCommands(nullptr);
  if (Instance() == this) Instance() = nullptr;
}

TMainForm::~TMainForm() {
  FormDestroy();
  if (&ObjectTagEditor() == &DispatcherTagEditor()) SetObjectTagEditor(nullptr);
  WithdrawDialogHost();
  if (&MainWindowCommands() == door_.get()) SetMainWindowCommands(nullptr);
  if (Instance() == this) Instance() = nullptr;
}

void TMainForm::WithdrawDialogHost() {
  if (!dialogHost_) return;
  // The toolbar formats this window's editor: it goes with the window.
  FreeEditorToolbar();
  if (&EditorDialogHost() == dialogHost_.get()) SetEditorDialogHost(nullptr);
  dialogHost_.reset();
}

void TMainForm::ConnectServices() {
  TMainFormControls& controls = MainFormControls();
  controls.Form = this;
  controls.Page = editorViews_.Page;
  controls.Flatpage = editorViews_.Flatpage;
  controls.TabEdition = editorViews_.TabEdition;
  controls.Visuel = editorViews_.Visuel;
  // The visual editor's keys go on to the ribbon; its context menu is the
  // source editor's.
  TVisualEditorHooks& hooks = VisualEditorHooks();
  hooks.KeyDown = [this](int key, Qt::KeyboardModifiers shift) { return Ribbon && Ribbon->EditorKeyDown(key, shift); };
  hooks.KeyUp = [this](int key, Qt::KeyboardModifiers shift) { return Ribbon && Ribbon->EditorKeyUp(key, shift); };
  hooks.ShowPopup = [this](const QPoint& at) {
    if (PopupEditeur != nullptr) PopupEditeur->popup(at);
  };
  hooks.ToggleTopicProtection = [this] { SetTopicProtected(TopicProtected == 0); };
}

void TMainForm::DisconnectServices() {
  TMainFormControls& controls = MainFormControls();
  if (controls.Form == this) {
    controls = TMainFormControls{};
    VisualEditorHooks() = TVisualEditorHooks{};
  }
  if (HelpTopics() == HelpStack.get()) SetHelpTopics(nullptr);
}

void TMainForm::FormCreate() {
  // 1. Read-only Tidy messages, the window's lists, the placeholders.
  htmlView_.tidymemo->setReadOnly(true);
  SortedTitles.SetSorted(true);
  SortedTitles.Duplicates = TDuplicates::dupIgnore;
  SortedTitles.Clear();
  for (QLineEdit* edit : {globalView_.ekeyword, globalView_.ekeyimg, tree_.edit_fast_search}) {
    edit->setPlaceholderText(edit->toolTip());
    edit->setFrame(false);
  }

  // 2. Splitter grips, the translation panel.
  for (TSplitter* splitter : {editorStrips_.SplitterNotes, editorViews_.rxsplit, editorStrips_.Splittercomposants,
                              editorStrips_.Splitter3, globalView_.Splitter1}) {
    splitter->Grip = TSplitter::HollowsPicture(splitter->Orientation());
  }
  editorStrips_.Panel30->setFrameStyle(QFrame::Panel | QFrame::Raised);
  const QRect screen = this->screen() != nullptr ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
  SetTag(editorStrips_.Panel30, screen.height() / 3);
  editorStrips_.pn_aide_traduction->setFixedHeight(20);

  // 4. The bookmark bar at the bottom of the source page (laid out so), an empty Tidy memo.
  htmlView_.tidymemo->clear();

  // 5. The work folder: the program's folder with exactly "-p", else the user's data folder.
  PortableMode = start_.Arguments.contains(QStringLiteral("-p"), Qt::CaseSensitive);
  SetWorkFolder(PortableMode ? IncludeTrailingPathDelimiter(start_.ProgramFolder) : GetUserDataFolder(false));
  ForceFolder(WorkFolder());

  // 6. The project object; on a first start it installs the program's data
  //    and asks for the program to start again, and this window goes no
  //    further than making the data folders: the work folder is complete
  //    before anything can end this run.
  TProjectStartup startup;
  startup.WorkFolder = WorkFolder();
  startup.ProgramFolder = PortableMode ? WorkFolder()
                          : !start_.DataFolder.empty() ? start_.DataFolder
                                                       : DefaultProgramDataFolder();
  startup.ProgramName = ChangeFileExt(ExtractFileName(start_.ProgramFile), "");
  startup.Portable = PortableMode;
  SetProjectWindow(this);
  // The store's view first: the project object keeps the view's outlines.
  storeView_ = std::make_unique<TMainStoreView>(this);
  SetTopicStoreView(storeView_.get());
  Project = std::make_unique<TkaskVrProject>(startup);
  if (restartRequested_) {
    CreateDataFolders();
    return;
  }
  Project->Log->SetViewer(std::make_unique<TLogPanelViewer>(statusPanel_.pnLog));
  globalView_.classeur->setTabVisible(2, false);

  // 7. Last used components, tree row colours, panels hidden at start.
  LastComponents = std::make_unique<TlastComposant>();
  for (QToolButton* button : ribbonHost_.compo) LastComponents->Add(button);
  SetRowColours(tree_.IndexRubrique, clBtnFace, cl3DLight, cl3DDkShadow);
  for (QWidget* panel :
       std::initializer_list<QWidget*>{editorStrips_.todopanel, editorStrips_.pNotes, editorStrips_.SplitterNotes,
                                       editorStrips_.pcomposants, editorStrips_.Splittercomposants}) {
    panel->hide();
  }
  // The translation aid shows only while a language other than the project's first is worked on.
  editorStrips_.Panel30->hide();
  editorStrips_.Splitter3->hide();

  // 8. Shortcuts of menu items (the detached menu's never act) and of the editor's context menu.
  tabulaire->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
  expand->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
  collerimg->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  mnRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  popredo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  carSP->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
  popredo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  editorViews_.Page->addAction(popredo);

  // 9. The footnote grid's columns.
  editorStrips_.gridNBas->setHorizontalHeaderLabels({QStringLiteral(" Id"), QStringLiteral(" Texte")});
  editorStrips_.gridNBas->setColumnWidth(0, 50);

  // 10. The main window's own topic, the dispatcher; no topic views until a
  //     project is shown; library columns.
  OwnTopic = std::make_unique<TImageTopic>();
  MainTopic = OwnTopic.get();
  editorViews_.apercu->SetTopic(MainTopic);
  Commands = std::make_unique<TVrn_Macro>(this);
  editorViews_.Flatpage->setEnabled(false);
  ConnectShowingProject();
  globalView_.grid_bibli->setColumnCount(LibraryGridColumns(screen.width()));

  // 11. Insertions go to the source editor; the old WinHelp extension;
  //     twips per pixel; the whole screen.
  CurrentMarkupEditor = editorViews_.Page;
  WindowsFolder.clear();
  ExtensionDllPath = WindowsFolder + "/TEBRIX.DLL";
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  TwipsPerPixel = 1440 / dpi;
  setGeometry(this->screen() != nullptr ? this->screen()->availableGeometry() : screen);

  // 12. Data folders (errors ignored), the object library's INI.
  CreateDataFolders();
  LibraryIni = new TIniFile32(WorkFolder() + "SYSTEM.VRN/Biblioth.ini");

  // 13. The "A" tab has no caption and is hidden; the user's settings.
  editorViews_.Flatpage->setTabText(1, QString());
  editorViews_.Flatpage->setTabVisible(1, false);
  ApplySettings();

  // 14. The program's own help, its page stack and F1.
  HelpFileName = IncludeTrailingPathDelimiter(start_.ProgramFolder) + "aide/";
  HelpHook = std::make_unique<THelpWindow>(HelpFileName, [this](TUniversalBrowser* b) { HelpLinkClicked(b); });
  HelpStack = std::make_unique<TkaskF1>(HelpHook.get());
  SetHelpTopics(HelpStack.get());
  HelpStack->PushTopic(kMainHelpPage);
  QObject::connect(HotF1, &QShortcut::activated, this, [this] { ShowHelp(); });

  // 15. The output-folder list of the web output, over the topic tree.
  OutputFolders = std::make_unique<TDirhtml>(TopicStore().IndexRubrique);

  // 16. The macro editor's catalogue, default styles, the preview browser, the
  // help pane's browser, the modules list.
  BuildMacroCatalogue();
  InitDefaultStyles();
  LoadMainWindowLists();
  // The object library's dialogs edit objects through the dispatcher.
  SetObjectTagEditor(&DispatcherTagEditor());
  // The editing dialogs and the floating toolbar act on this window's editor.
  dialogHost_ = std::make_unique<TMainFormDialogHost>(*this);
  SetEditorDialogHost(dialogHost_.get());
  SetupPreviewBrowser();
  try {
    HelpBrowser = std::make_unique<TUniversalBrowser>();
    HelpBrowser->RecordLinks = true;
    HelpBrowser->OnBeforeNavigate = [this](TUniversalBrowser* b) { HelpLinkClicked(b); };
    HelpBrowser->CreateIEBrowser(globalView_.pn_aide);
  } catch (const std::exception&) {
    // The "Aide" page stays empty.
    HelpBrowser.reset();
  }
  ModulesIni = new TIniFile32(WorkFolder() + "modules.ini");

  // 17. The dialog font; the first tab of the global view.
  globalView_.classeur->setCurrentIndex(0);

  // 18. The idle handler.
  SetIdleHandler(&appEvents_);

  // 19. Components, caption, colours.
  MergeNewComponents(WorkFolder());
  LoadComponentTabs(WorkFolder(), menucomposant);
  setWindowTitle("VARNEL");
  ApplyColorScheme();

  // 20. The ribbon in place of the menu bar.
  Ribbon = std::make_unique<TRibbon>(this, SuperPArent);
  DetachMenuBar();
  for (QToolButton* b : {ribbonHost_.BoutonRemplacer, ribbonHost_.BoutonChercher, ribbonHost_.sbtcouper}) b->hide();
  Ribbon->FullHeight = RibbonFullHeight();
  Ribbon->SetHeight(Project->RibbonFixed ? Ribbon->FullHeight : Ribbon->TabRowHeight());
  Ribbon->SetHoverActivation(Settings.RibbonHover);
  ribbonHost_.FitHeight(Ribbon->Height());
  BuildRibbonPages();
  globalView_.FlatNav->setCurrentIndex(0);
  QObject::connect(tree_.IndexRubrique->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { PlaceTreeOverlayButtons(); });

  // 21. Translation, the active-form handler, activation handlers.
  TranslateForm(this);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { ActiveFormChanged(); });
  SetActivationHandler(&appEvents_);
  QObject::connect(editorViews_.TabEdition, &QTabWidget::currentChanged, this, [this] { TabEditionTabChanged(); });
  QObject::connect(editorViews_.Flatpage, &QTabWidget::currentChanged, this, [this] { FlatpageChange(); });
  QObject::connect(globalView_.classeur, &QTabWidget::currentChanged, this, [this] { ClasseurChange(); });
  QObject::connect(htmlView_.BackHtmlVue, &QToolButton::clicked, this, [this] { BackHtmlVueClick(); });
  QObject::connect(ribbonHost_.sbtViewHelp, &QToolButton::clicked, this, [this] { sbtViewHelpClick(); });
  QObject::connect(htmlView_.NextHtmlVue, &QToolButton::clicked, this, [this] { NextHtmlVueClick(); });
  QObject::connect(htmlView_.ListUrl, &QComboBox::textActivated, this, [this] { ListUrlChange(); });
  QObject::connect(htmlView_.moteur, &QComboBox::currentIndexChanged, this, [this] { moteurChange(); });
  globalView_.Splitter1->OnDragEnd = [this] { SplitVerticalMouseUp(); };
  ConnectServices();
}

void TMainForm::CreateDataFolders() {
  for (const char* folder : {"ARCHIVES.VRN", "MODELES.VRN", "MODELES.VRN/PROJETS", "IMAGES.VRN", "DATABASE.VRN",
                             "SYSTEM.VRN", "SYSTEM.VRN/SCRIPT", "SYSTEM.VRN/CSS", "NOTES.VRN"}) {
    try {
      if (!DirectoryExists(WorkFolder() + folder)) CreateFolder(WorkFolder() + folder);
    } catch (const std::exception&) {
      // A folder that cannot be made is looked for again when it is needed.
    }
  }
}

void TMainForm::ApplySettings() {
  TIniFile32* ini = GetAppIni();
  Settings = ReadMainSettings(ini, width(), editorStrips_.pNotes->height());
  SetGrayedSplashEnabled(Settings.GreyedOverlay());
  KnownProjectCount = Settings.KnownProjects;
  editorViews_.Page->setTabWidth(Settings.TabWidth);
  QPalette treePalette = tree_.IndexRubrique->palette();
  treePalette.setColor(QPalette::Text, ToQColor(PaletteIndexToColor(Settings.TreeFontColorIndex)));
  tree_.IndexRubrique->setPalette(treePalette);
  tree_.IndexRubrique->setFont(QFont(AnsiToQString(Settings.TreeFontName), Settings.TreeFontSize));
  MaxModified = Settings.MaxModified;
  tree_.MaxModif->setValue(MaxModified);
  RestorePeriodStart = GetTickCount();
  delete dialogFont_;
  dialogFont_ = new QFont(AnsiToQString(Settings.DialogFontName), Settings.DialogFontSize);
  DialogFont = dialogFont_;
  if (ini != nullptr && Settings.WorkFolderPath != WorkFolder()) {
    ini->WriteString("CONFIG", "Chemin Tebrix", WorkFolder());
    Settings.WorkFolderPath = WorkFolder();
  }
  cmdInfoBulles->setChecked(Settings.Tooltips);
  AutoMenuObjet->setChecked(Settings.AutoObjectMenu);
  globalView_.pn_Vue_Globale->setFixedWidth(Settings.GlobalViewWidth);
  SetTag(globalView_.sepaVue, Settings.GlobalViewTag);
  QObject::connect(globalView_.sepaVue, &QToolButton::clicked, this, [this] { sepaVueClick(); });
  QObject::connect(globalView_.sepa_Middle, &QToolButton::clicked, this, [this] { sepa_MiddleClick(); });
  editorStrips_.pNotes->setFixedHeight(Settings.NotesHeight);
  if (MainTopic != nullptr) {
    TPaintState& paint = MainTopic->PaintState();
    paint.GridStepX = Settings.GridX;
    paint.GridStepY = Settings.GridY;
    paint.GridColor = Settings.GridColor;
    // Starting on the preview: components are drawn as they come out.
    if (Settings.SpecialView == 1) SetPreviewLook(true);
  }
  editorViews_.Flatpage->setCurrentIndex(Settings.SpecialView == 1 ? 1 : 0);
  ApplyTooltips(cmdInfoBulles->isChecked());
}

void TMainForm::DetachMenuBar() {
  // The menu stays a hidden child, never the window's menu bar; its items'
  // shortcuts are bound to that hidden bar, so none of them acts.
  setMenuWidget(nullptr);
  MainMenu->hide();
  const QList<QAction*> actions = MainMenu->findChildren<QAction*>();
  for (QAction* action : actions) action->setShortcutContext(Qt::WidgetShortcut);
}

int TMainForm::RibbonFullHeight() const {
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  return (dpi * 120 + 48) / 96;
}

void TMainForm::ApplyColorScheme() {
  const TColor base = DarkenColorBy(clBtnFace, 12);
  for (QWidget* w : std::initializer_list<QWidget*>{pn_Edition, editorViews_.Panel6, SuperPArent, ribbonHost_.pnribbon,
                                                    globalView_.grid_bibli, globalView_.NomObjet,
                                                    globalView_.pn_sepa_vue}) {
    SetBackground(w, base);
  }
  ApplyThemeColors(DarkenColorBy(clBtnFace, 32), 0x10AD94);
}

void TMainForm::ApplyThemeColors(TColor selectionColor, TColor borderColor) {
  const TColor base = DarkenColorBy(clBtnFace, 12);
  const TColor even = clBtnFace;
  const TColor odd = LightenColorBy(clBtnFace, 4);
  QString sheet;
  for (QLabel* title : {editorStrips_.pnafaire, globalView_.titrecontenup, globalView_.titredefinitions,
                        globalView_.titreclef, editorViews_.tagname, editorStrips_.pcnotes,
                        editorStrips_.TitreNoSource}) {
    sheet += QStringLiteral("QLabel#%1 { border: 1px solid %2; border-radius: 4px; background: %3; }\n")
                 .arg(title->objectName(), Css(selectionColor), Css(odd));
  }
  sheet += QStringLiteral("QLabel#RoundedProjet { border: 1px solid %1; border-radius: 4px; }\n").arg(Css(borderColor));
  sheet += QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 2px; padding: 1px 3px; }\n"
                          "QToolButton:hover { background: %2; }\n")
               .arg(Css(base), Css(DarkenColorBy(clBtnFace, 32)));
  setStyleSheet(sheet);
  SetRowColours(tree_.IndexRubrique, even, odd, selectionColor);
  SetRowColours(tree_.lstModified, even, odd, selectionColor);
  SetRowColours(tree_.lstfavorite, even, odd, selectionColor);
  SetRowColours(tree_.lstFiltre, even, odd, selectionColor);
  SetRowColours(globalView_.partage, even, odd, selectionColor);
  SetRowColours(globalView_.Defs, even, odd, selectionColor);
  SetRowColours(editorStrips_.gridNBas, clWhite, 0xEBF3F3, selectionColor);
  QPalette notes = editorStrips_.gridNBas->palette();
  notes.setColor(QPalette::Text, ToQColor(0x6D6D6D));
  editorStrips_.gridNBas->setPalette(notes);
}

void TMainForm::SetupPreviewBrowser() {
  if (PreviewBrowserFailed) return;
  if (!PreviewBrowser) {
    try {
      PreviewBrowser = std::make_unique<TUniversalBrowser>();
    } catch (const std::exception&) {
      PreviewBrowserFailed = true;
      return;
    }
  }
  TIniFile32* ini = GetAppIni();
  if (!PreviewBrowser->MozillaAvailable) {
    // Only the one engine: the choice is fixed and hidden.
    if (ini != nullptr && ini->ReadString("CONFIG", "HTML-ENGINE", "") != "IE") {
      ini->WriteString("CONFIG", "HTML-ENGINE", "IE");
    }
    htmlView_.label_moteur->hide();
    htmlView_.moteur->hide();
  }
  const std::string engine = ini != nullptr ? ini->ReadString("CONFIG", "HTML-ENGINE", "IE") : "IE";
  if (engine == "IE") {
    PreviewBrowser->CreateIEBrowser(htmlView_.pn_WebBrowser);
  } else {
    PreviewBrowser->CreateMozillaBrowser(htmlView_.pn_WebBrowser);
  }
  // A page finished in the preview shows its source and joins the page list.
  PreviewBrowser->OnDocumentComplete = [this](TUniversalBrowser*) { WebComplete(); };
}

void TMainForm::HelpLinkClicked(TUniversalBrowser* sender) {
  if (sender != nullptr && sender->LinkIntercepted) HandleHelpLink(sender->CurrentUrl);
}

void TMainForm::ShowHelp() { ShowCurrentHelp(); }

void TMainForm::ActiveFormChanged() {
  try {
    HotF1->setEnabled(true);
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr || active == this) return;
    if (TagOf(active) == 666) return;
    if (Ribbon && !(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) Ribbon->ShowKeyTips(false);
    const TColor light = ColorToRGB(cl3DLight);
    const QString style = QStringLiteral("QToolButton { border: 1px solid %1; } QToolButton:hover { background: %2; }")
                              .arg(Css(DarkenColorBy(light, 12)), Css(DarkenColorBy(light, 32)));
    const QList<QToolButton*> buttons = active->findChildren<QToolButton*>();
    for (QToolButton* button : buttons) {
      if (TagOf(button) != -7) button->setStyleSheet(style);
    }
    TranslateForm(active);
    active->setFocus();
  } catch (...) {
    // A form that changes while it is being set up is handled at its next activation.
  }
}

void TMainForm::ShowInfo(const std::string& text) {
  TProjectWindow::ShowInfo(text);
  VrMessageBox().ShowInfo(text);
}

void TMainForm::HideMainWindow() { hide(); }

void TMainForm::RestartProgram(const std::string& programFile) {
  TProjectWindow::RestartProgram(programFile);
  restartRequested_ = true;
  // The running program starts again (the file named is the data's folder,
  // which need not hold the program), once this run has ended.
  if (start_.Restart) {
    start_.Restart();
  } else {
    RequestRestart();
  }
}

void TMainForm::ShowModelHelp(const std::string& page) {
  TProjectWindow::ShowModelHelp(page);
  const bool none = page.empty() || page == "about:blank";
  globalView_.classeur->setTabVisible(2, !none);
  if (HelpBrowser && !none) HelpBrowser->Navigate(page);
}

void TMainForm::ResetModelHelp() {
  TProjectWindow::ResetModelHelp();
  globalView_.classeur->setTabVisible(2, true);
  if (HelpBrowser) HelpBrowser->Navigate("about:blank");
}

void TMainForm::BlankPreview() {
  if (PreviewBrowser) PreviewBrowser->Navigate("about:blank");
}

void TMainForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(event);
}

