/*
 * Implements the ribbon: a tab bar with one live page under it, built when its tab becomes current
 * and released when it stops being current. The constructor installs event filters on the host
 * panel, the tab bar and the whole application, so the main window's keys reach HandleKeyEvent
 * before its controls. HandleKeyEvent handles each key event once, corrects the Alt and Ctrl
 * flags, then passes the key to HookKeyDown or HookKeyUp. These collect the typed letters in
 * typedKeys_ and match them first against the page's key tips, then against the tab letters.
 * TabChanged releases the old page, which saves its state into States, and makes the new one from
 * a factory or from registered buttons.
 */
#include "mainwindow/ribbon/ribbon.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>


#include "platform/scintilla/qscintilla.h"
#include "services/toolbox/help_topics.h"

namespace {

// A tab's caption, whose "&" marks its mnemonic, and its key tip, which may be longer than one
// letter ("F1").
struct TTabEntry {
  const char* Caption;
  const char* Letter;
};
// The project's tabs, after the product tab, in order.
constexpr TTabEntry kProjectTabs[] = {
    {"Pro&jet", "J"}, {"R&ubriques", "U"}, {"St&yle", "Y"},    {"&Ins\xC3\xA9rer", "I"},
    {"Pu&blier", "B"}, {"C&hercher", "H"}, {"Aide", "F1"},
};

// The model of the tab key tips: one letter is 16 pixels square.
constexpr int kTabTipModel = 16;

// The keys that type no character and end typing: Escape, Tab, Backspace,
// Return, Enter, Pause, the modifiers and Caps Lock.
bool IsControlKey(int key) {
  // HookKeyUp uses this to count a release as consumed. Qt's named keys such as Escape have large
  // codes, so they are listed; the default also catches any code below 32.
  switch (key) {
    case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Backspace: case Qt::Key_Return:
    case Qt::Key_Enter: case Qt::Key_Pause: case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt:
    case Qt::Key_CapsLock:
      return true;
    default:
      return key < 32;
  }
}

// Removes every "&": "Pu&blier" gives "Publier". It is the default group caption of a button page.
QString PlainCaption(QString caption) { return caption.remove('&'); }

// Gives the uppercase letter after the first "&": "Pu&blier" gives "B". It is empty when there is
// no "&" or the "&" ends the caption.
QString AmpersandLetter(const QString& caption) {
  const qsizetype at = caption.indexOf('&');
  if (at < 0 || at + 1 >= caption.size()) return QString();
  return caption.mid(at + 1, 1).toUpper();
}

}  // namespace

TRibbon::TRibbon(QWidget* mainForm, QWidget* hostPanel) : mainForm_(mainForm), host_(hostPanel) {
  form_ = new QWidget(host_);
  form_->setObjectName("FRibbon");
  form_->setAutoFillBackground(true);
  tabs_ = new QTabBar(form_);
  tabs_->setObjectName("tabRibbon");
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->setMouseTracking(true);
  tabs_->installEventFilter(this);
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this] { TabChanged(); });
  // The product tab carries the product's name; the project tabs come with a project.
  AddTab("Varnel", "W");
  // Two less than the host panel, matching the 1-pixel border Layout leaves on each side.
  height_ = host_->height() - 2;
  host_->installEventFilter(this);
  // Application-wide, so every key event passes here; HandleKeyEvent keeps only those of the main
  // window's widgets.
  qApp->installEventFilter(this);
  SelectTab(0);
  // Called directly because SelectTab(0) does nothing when tab 0 is already current.
  TabChanged();
  Layout();
  form_->show();
}

TRibbon::~TRibbon() {
  // The application filter goes first, so no event reaches a ribbon that is being destroyed.
  qApp->removeEventFilter(this);
  if (host_) host_->removeEventFilter(this);
  delete page_.data();
  delete form_.data();  // the tab tips go with the tab row
}

int TRibbon::TabRowHeight() const { return tabs_->sizeHint().height() + 2; }

void TRibbon::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Layout();
}

void TRibbon::SetHoverActivation(bool on) { hover_ = on; }

int TRibbon::PageScrollRange() const {
  if (!page_) return 0;
  // The larger of the page's minimum width and minimum size hint.
  return std::max(page_->minimumWidth(), page_->minimumSizeHint().width());
}

int TRibbon::PageWidth() const { return page_ ? page_->width() : 0; }

void TRibbon::AddTab(const QString& caption, const QString& keyLetter) {
  tabs_->addTab(caption);
  keyLetters_.append(keyLetter);
  Layout();
}

void TRibbon::RemoveProjectTabs() {
  SelectTab(0);
  ShowKeyTips(false);
  // Tab 0 is selected first, so removing the later tabs does not change the current tab, and
  // TabChanged is not run for each removal. keyLetters_ stays parallel to the tabs: entry i is tab
  // i's letter.
  const QSignalBlocker quiet(tabs_);
  while (tabs_->count() > 1) tabs_->removeTab(1);
  while (keyLetters_.size() > 1) keyLetters_.removeAt(1);
}

void TRibbon::AddProjectTabs() {
  // Removing first means calling this twice does not add the tabs twice.
  RemoveProjectTabs();
  for (const TTabEntry& tab : kProjectTabs) AddTab(QString::fromUtf8(tab.Caption), QString::fromUtf8(tab.Letter));
  SelectTab(TabTopic);
}

void TRibbon::SetPageFactory(int tab, TRibbonPageFactory factory) {
  factories_[tab] = std::move(factory);
  // The tab shown takes its page at once.
  if (tab == ActiveTab() && page_) {
    ReleasePage();
    ShowPage(MakePage(tab));
  }
}

void TRibbon::AddButton(int tab, const char* name, const QString& caption, const QString& hint,
                        std::function<void()> handler, const QString& letters) {
  buttons_[tab].push_back(TRibbonButton{QString::fromUtf8(name), caption, hint,
                                        letters.isEmpty() ? AmpersandLetter(caption) : letters, std::move(handler)});
  // A button added to the tab shown appears at once.
  if (tab == ActiveTab() && factories_.count(tab) == 0) {
    ReleasePage();
    ShowPage(MakePage(tab));
  }
}

void TRibbon::SetButtonGroupCaption(int tab, const QString& caption) { groupCaptions_[tab] = caption; }

// Order: out-of-range tab gives no page; then a non-empty factory; then a button page captioned by
// SetButtonGroupCaption or by the tab text without "&".
TeCustomForm* TRibbon::MakePage(int tab) {
  if (tab < TabProduct || tab > TabHelp) return nullptr;
  if (auto found = factories_.find(tab); found != factories_.end() && found->second) return found->second();
  QString caption = groupCaptions_.count(tab) != 0 ? groupCaptions_[tab] : PlainCaption(tabs_->tabText(tab));
  return MakeButtonPage(caption, buttons_[tab]);
}

void TRibbon::ReleasePage() {
  if (!page_) return;
  TeCustomForm* page = page_;
  // page_ is cleared first, so code run from the steps below sees no shown page.
  page_ = nullptr;
  // Pops the help topic ShowPage pushed under the same test, keeping the help stack balanced.
  if (TkaskF1* help = HelpTopics(); help != nullptr && !page->HelpPage().empty()) help->PopTopic();
  page->SaveState(States);
  page->SetShowAlt(false);
  page->hide();
  // A key tip or button of the page may be what changed the tab: the page
  // goes once its handler has returned.
  page->setParent(nullptr);
  page->deleteLater();
}

void TRibbon::TabChanged() {
  // BeforeTabChange or building the page may change the current tab again; the guard ignores the
  // nested currentChanged.
  if (changingTab_) return;
  changingTab_ = true;
  if (BeforeTabChange) BeforeTabChange();
  ReleasePage();
  ShowPage(MakePage(tabs_->currentIndex()));
  changingTab_ = false;
}

void TRibbon::ShowPage(TeCustomForm* page) {
  page_ = page;
  // A null page (tab out of range) leaves the ribbon with no page.
  if (page == nullptr) return;
  page->Tabs = tabs_;
  page->setParent(form_);
  page->setWindowFlags(Qt::Widget);
  page->setFont(form_->font());
  // Restored after reparenting and before Layout and show, so the page appears with its saved
  // state.
  page->RestoreState(States);
  if (TkaskF1* help = HelpTopics(); help != nullptr && !page->HelpPage().empty()) help->PushTopic(page->HelpPage());
  Layout();
  page->show();
  page->SetShowAlt(false);
  page->UpdatePage();
}

void TRibbon::SelectTab(int index) {
  if (!tabs_->isEnabled() || (page_ && page_->Lock) || index == tabs_->currentIndex()) return;
  // Clamped: with 8 tabs, index 9 gives 7 and -3 gives 0.
  tabs_->setCurrentIndex(index < 0 ? 0 : (index >= tabs_->count() ? tabs_->count() - 1 : index));
}

int TRibbon::ActiveTab() const { return tabs_->currentIndex(); }

void TRibbon::RefreshPage() {
  if (ComponentsPanelShown) States.ComponentsShown = ComponentsPanelShown();
  if (NotesPanelShown) States.NotesShown = NotesPanelShown();
  if (page_ && RefreshEnabled) page_->UpdatePage();
}

void TRibbon::UpdateProjectLanguages(const std::string& firstLanguage, const std::string& languages) {
  if (page_ && ActiveTab() == TabProject) page_->UpdateProjectLanguages(firstLanguage, languages);
}

void TRibbon::Layout() {
  // A negative height counts as 0.
  form_->setGeometry(1, 1, host_->width() - 2, height_ < 0 ? 0 : height_);
  const int tabHeight = tabs_->sizeHint().height();
  tabs_->setGeometry(0, 0, form_->width(), tabHeight);
  if (page_) {
    page_->setGeometry(1, tabHeight + 1, form_->width() - 2, std::max(0, form_->height() - tabHeight - 2));
    // The page is hidden when the form has no room below the tab row, as at the collapsed height.
    page_->setVisible(form_->height() > tabHeight + 2);
  }
  form_->raise();
}

// ==================================================================== key tips

bool TRibbon::IsAltDown() { return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0; }

void TRibbon::ShowKeyTips(bool show) {
  // Nothing happens when the tips are already in the asked state; otherwise the tab tips are
  // rebuilt from scratch.
  if (!form_ || show == keyTipsShown_) return;
  if (page_ && page_->ShowAlt() != show) {
    // Activating the layout first gives the page's controls their positions before their tips are
    // placed.
    if (page_->layout() != nullptr) page_->layout()->activate();
    page_->SetShowAlt(show);
  }
  keyTipsShown_ = show;
  for (QLabel* tip : tabTips_) delete tip;
  tabTips_.clear();
  if (!show) return;
  for (int i = 0; i < keyLetters_.size() && i < tabs_->count(); ++i) {
    const QRect at = tabs_->tabRect(i);
    // No tip for the current tab, or for a hidden or empty tab.
    if (at.isEmpty() || i == tabs_->currentIndex() || !tabs_->isTabVisible(i)) continue;
    QLabel* tip = MakeKeyTipPanel(keyLetters_[i], tabs_, 12, QColor(0x40, 0x40, 0x40));
    tip->setObjectName("TabTip" + keyLetters_[i]);
    const int width = TeCustomForm::TipWidth(static_cast<int>(keyLetters_[i].size()), kTabTipModel);
    // Centred in the tab: a tab 24 pixels high puts the 16-pixel tip at top (24 - 16) / 2 = 4.
    tip->setGeometry(at.left() + (at.width() - width) / 2, (at.height() - kTabTipModel) / 2, width, kTabTipModel);
    tip->show();
    tabTips_.push_back(tip);
  }
}

QString TRibbon::LettersOfKey(int key, Qt::KeyboardModifiers shift) {
  if ((shift & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9) return QString(QChar(key));
  if (key == Qt::Key_F1) return QStringLiteral("F1");
  // Qt's codes for letters and digits are their uppercase ASCII values: Qt::Key_A is 65, giving
  // "A".
  if (key >= 32 && key <= 90) return QString(QChar(key));
  return QString();
}

bool TRibbon::EditorHasFocus() const {
  if (!editor_) return false;
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == editor_ || editor_->isAncestorOf(focus));
}

bool TRibbon::HookKeyDown(int key, Qt::KeyboardModifiers shift) {
  const bool alt = (shift & Qt::AltModifier) != 0;
  const bool ctrl = (shift & Qt::ControlModifier) != 0;
  // The ribbon opens first, so that the key tips are placed over the
  // controls where the opened page lays them out.
  if (alt && !ctrl) Expand();
  // Ctrl with Alt (as with AltGr) shows no tips.
  ShowKeyTips(alt && !ctrl);
  if (keyTipsShown_) {
    Expand();
    if (EditorHasFocus()) {
      if (auto* editor = dynamic_cast<QsciScintilla*>(editor_.data())) {
        int line = 0, index = 0, lineTo = 0, indexTo = 0;
        editor->getSelection(&line, &index, &lineTo, &indexTo);
        // line is -1 without a selection. A non-empty selection is collapsed to its start.
        if (line >= 0 && (line != lineTo || index != indexTo)) editor->setSelection(line, index, line, index);
      }
    }
  }
  bool handled = false;
  if (ctrl && !alt && EditorHasFocus()) {
    // A shortcut of the source editor; the editor still receives the key.
    if (auto found = CtrlShortcuts.find(key); found != CtrlShortcuts.end() && found->second) found->second();
  } else {
    // Letters accumulate, so a tip of several letters such as "F1" matches once all are typed.
    typedKeys_ += LettersOfKey(key, shift);
    if (page_ && !typedKeys_.isEmpty() && page_->ShowAlt() && key != Qt::Key_Alt) {
      // The page's key tips take precedence over the tab letters.
      handled = page_->TryKeyTip(typedKeys_);
    }
    if (!handled) {
      if (page_) page_->SetShowAlt(keyTipsShown_);
      if (keyTipsShown_) {
        // Only an exact match of all typed letters selects a tab.
        const int found = keyLetters_.indexOf(typedKeys_);
        if (found >= 0 && !typedKeys_.isEmpty()) {
          if (page_ && page_->Lock) {
            // A locked page keeps its tab; the owner decides through LockedTabRequest.
            if (LockedTabRequest) LockedTabRequest(found);
          } else {
            tabs_->setCurrentIndex(found);
          }
          // Tab tips follow the active tab.
          ShowKeyTips(false);
          ShowKeyTips(true);
          if (page_) page_->SetShowAlt(true);
          handled = true;
          typedKeys_.clear();
        }
      }
    }
  }
  Consumed = handled;
  return handled;
}

bool TRibbon::HookKeyUp(int key, Qt::KeyboardModifiers shift) {
  const bool alt = (shift & Qt::AltModifier) != 0;
  if (page_) page_->SetShowAlt(alt && !(shift & Qt::ControlModifier));
  // Releasing Alt ends the typed sequence.
  if (!alt) typedKeys_.clear();
  // After Alt is released, HandleKeyEvent swallows one following "?" in the source editor.
  if (key == Qt::Key_Alt) dropQuestionMark_ = true;
  // A release counts as used while letters are pending or for a control key.
  Consumed = !typedKeys_.isEmpty() || IsControlKey(key);
  return Consumed;
}

bool TRibbon::EditorKeyDown(int key, Qt::KeyboardModifiers shift) { return HookKeyDown(key, shift); }

bool TRibbon::EditorKeyUp(int key, Qt::KeyboardModifiers shift) {
  HookKeyUp(key, shift);
  // The release still reaches the editor, whatever HookKeyUp decided.
  return false;
}

bool TRibbon::HandleKeyEvent(QObject* watched, QKeyEvent* key) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || mainForm_ == nullptr || widget->window() != mainForm_) return false;
  // A key a child ignores is passed up to its parents: handle it once.
  if (key == lastKey_ && lastReceiver_ && widget->isAncestorOf(qobject_cast<QWidget*>(lastReceiver_.data()))) {
    // The receiver moves up with the event, so each further parent is also recognised as the same
    // pass.
    lastReceiver_ = watched;
    return false;
  }
  lastKey_ = key;
  lastReceiver_ = watched;
  // Qt reports Alt's own press without Alt and its release with it: the ribbon's rules want the state after.
  Qt::KeyboardModifiers shift = key->modifiers();
  // Pressing Alt alone arrives without the Alt flag and is given it; its release arrives with it
  // and loses it.
  if (key->key() == Qt::Key_Alt) shift.setFlag(Qt::AltModifier, key->type() == QEvent::KeyPress);
  if (key->key() == Qt::Key_Control) shift.setFlag(Qt::ControlModifier, key->type() == QEvent::KeyPress);
  if (key->type() == QEvent::KeyPress) {
    if (dropQuestionMark_ && !key->text().isEmpty() && editor_ && (widget == editor_ || editor_->isAncestorOf(widget))) {
      // One-shot: the first key with text in the editor clears it, "?" or not.
      dropQuestionMark_ = false;
      if (key->text() == QStringLiteral("?")) return true;
    }
    return HookKeyDown(key->key(), shift);
  }
  HookKeyUp(key->key(), shift);
  return false;  // a key release always reaches the controls
}

bool TRibbon::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    if (HandleKeyEvent(watched, static_cast<QKeyEvent*>(event))) return true;
  } else if (watched == host_ && event->type() == QEvent::Resize) {
    // The ribbon follows the host panel's width.
    Layout();
  } else if (watched == tabs_) {
    if (event->type() == QEvent::Enter) {
      Expand();
    } else if (event->type() == QEvent::MouseButtonPress && page_ && page_->Lock) {
      const int asked = tabs_->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (asked >= 0 && asked != tabs_->currentIndex()) {
        if (LockedTabRequest) LockedTabRequest(asked);
        return true;
      }
    } else if (event->type() == QEvent::MouseMove && hover_) {
      const int index = tabs_->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      // With hover activation, moving over a visible tab selects it, under SelectTab's usual
      // refusals.
      if (index >= 0 && tabs_->isTabVisible(index)) SelectTab(index);
    }
  }
  return QObject::eventFilter(watched, event);
}
