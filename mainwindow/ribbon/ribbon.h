#pragma once
// TRibbon: the row of tabs that takes the place of the main window's menu
// bar, with the page of grouped buttons of the active tab under it. Only the
// active tab's page exists; what a page must keep across its release is held
// here. Holding Alt shows a key letter over each tab and each control of the
// page; typing them runs them.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "mainwindow/ribbon/ribbon_page.h"

class QLabel;
class QTabBar;
class QToolButton;
class QWidget;
class QKeyEvent;

// Builds the page of a tab (owned by the caller until shown).
using TRibbonPageFactory = std::function<TeCustomForm*()>;

class TRibbon : public QObject {
 public:
  // The tabs a project adds, after the product tab.
  enum TTab { TabProduct = 0, TabProject, TabTopic, TabStyle, TabInsert, TabPublish, TabFind, TabHelp };

  // Embeds the ribbon form in `hostPanel` (at left 1, top 1, panel width - 2,
  // the current height, again at every resize of the panel), selects the
  // product tab and starts seeing the main window's keys before its controls.
  TRibbon(QWidget* mainForm, QWidget* hostPanel);
  ~TRibbon() override;
  TRibbon(const TRibbon&) = delete;
  TRibbon& operator=(const TRibbon&) = delete;

  // The ribbon's full height in pixels; the main window sets it from its dots
  // per inch (120 pixels at 96).
  int FullHeight = 120;
  // The height of the tab row alone: the tab height + 2.
  int TabRowHeight() const;
  // The current height of the ribbon form.
  int Height() const { return height_; }
  void SetHeight(int height);
  // The width the shown page's content needs (its horizontal scroll range),
  // and the page's own width; 0 without a page.
  int PageScrollRange() const;
  int PageWidth() const;
  // The system's horizontal scroll-bar height, remembered by the main
  // window's resize for a page narrower than its own width (0 until then).
  int ScrollBarHeight = 0;
  // Shows the full height (the pointer entered the tab row, or Alt is down).
  void Expand() { SetHeight(FullHeight); }

  // Moving the pointer over a tab activates it.
  void SetHoverActivation(bool on);
  bool HoverActivation() const { return hover_; }

  void AddTab(const QString& caption, const QString& keyLetter);
  // The seven tabs of an open project, after the product tab; shows the topic page.
  void AddProjectTabs();
  // Back to the product tab alone.
  void RemoveProjectTabs();
  // Activates tab `index` (clamped to the tabs there are) unless the tab row
  // is disabled, the shown page is locked, or it is active already.
  void SelectTab(int index);
  int ActiveTab() const;
  const QStringList& KeyLetters() const { return keyLetters_; }

  // The page of a tab (by its index in the full row). A tab without factory
  // shows the buttons registered for it, or a notice.
  void SetPageFactory(int tab, TRibbonPageFactory factory);
  // A button of a tab whose page is not built yet, with its key tip
  // (`letters`; empty: the letter after the caption's "&").
  void AddButton(int tab, const char* name, const QString& caption, const QString& hint,
                 std::function<void()> handler, const QString& letters = QString());
  // The caption of the group of those buttons (default: the tab's caption).
  void SetButtonGroupCaption(int tab, const QString& caption);

  // The page of the active tab, or nullptr.
  TeCustomForm* ActivePage() const { return page_; }
  // What pages keep across their release.
  TRibbonPageStates States;

  // Page updates allowed (false while a project opens or a page is being made).
  bool RefreshEnabled = true;
  // Keeps the shown panels' state and brings the shown page up to date.
  void RefreshPage();
  // Called with the project's language list when the project opens or its languages change.
  void UpdateProjectLanguages(const std::string& firstLanguage, const std::string& languages);

  // Shows or hides the key letters over the tabs other than the active one.
  void ShowKeyTips(bool show);
  bool KeyTipsShown() const { return keyTipsShown_; }
  // The letter panels over the tabs while shown.
  const std::vector<QLabel*>& TabTips() const { return tabTips_; }
  static bool IsAltDown();
  // The letters typed since Alt went down.
  const QString& TypedKeys() const { return typedKeys_; }

  // The main window's keys, seen before its controls. True when the ribbon used the key.
  bool HookKeyDown(int key, Qt::KeyboardModifiers shift);
  bool HookKeyUp(int key, Qt::KeyboardModifiers shift);
  // Entries for an editor that sees keys before the window: the same rules;
  // EditorKeyDown answers whether the key was used, EditorKeyUp never swallows.
  bool EditorKeyDown(int key, Qt::KeyboardModifiers shift);
  bool EditorKeyUp(int key, Qt::KeyboardModifiers shift);
  bool Consumed = false;

  // The source editor: Ctrl shortcuts act only while it has the focus, Alt
  // collapses its selection, and after Alt is released it drops a following "?".
  void SetSourceEditor(QWidget* editor) { editor_ = editor; }
  // The Ctrl shortcuts of the source editor, by key (Qt::Key_B, Qt::Key_F5 ...).
  std::map<int, std::function<void()>> CtrlShortcuts;
  // Called before the tab changes (the editor's topic is saved).
  std::function<void()> BeforeTabChange;
  // The shown panels, read by RefreshPage.
  std::function<bool()> ComponentsPanelShown, NotesPanelShown;
  // Called instead of a tab change while the page is locked, with the asked tab.
  std::function<void(int)> LockedTabRequest;

  QWidget* Form() const { return form_; }
  QTabBar* Tabs() const { return tabs_; }

  // The letters a key gives: none below 32, its character from 32 to 90,
  // "0" to "9" for the keypad's digits, "F1"; none otherwise.
  static QString LettersOfKey(int key, Qt::KeyboardModifiers shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  void TabChanged();
  void ShowPage(TeCustomForm* page);
  void ReleasePage();
  TeCustomForm* MakePage(int tab);
  bool EditorHasFocus() const;
  bool HandleKeyEvent(QObject* watched, QKeyEvent* key);

  QWidget* mainForm_;
  QPointer<QWidget> host_;
  QPointer<QWidget> form_;
  QTabBar* tabs_;
  QPointer<TeCustomForm> page_;
  QPointer<QWidget> editor_;
  QStringList keyLetters_;
  std::vector<QLabel*> tabTips_;
  std::map<int, TRibbonPageFactory> factories_;
  std::map<int, std::vector<TRibbonButton>> buttons_;
  std::map<int, QString> groupCaptions_;
  QString typedKeys_;
  int height_ = 0;
  bool hover_ = true;
  bool keyTipsShown_ = false;
  bool dropQuestionMark_ = false;
  bool changingTab_ = false;
  // The key event last seen and its receiver, so that a key passed up to the
  // parents is handled once.
  const QEvent* lastKey_ = nullptr;
  QPointer<QObject> lastReceiver_;
};
