#pragma once
// TRibbon: the row of tabs that takes the place of the main window's menu
// bar, with the page of grouped buttons of the active tab under it.
//
// Stand-in: what the main window's start needs: the ribbon form embedded in
// its host panel, the tab row with the product tab, the full height and the
// tab-row height, and hover activation; under each tab a plain row of the
// buttons the main window gave it. There are no grouped pages, key tips or
// key hook; the entries the main window calls do nothing more than noted.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QFrame;
class QTabBar;
class QToolButton;
class QWidget;

class TRibbon : public QObject {
 public:
  // Embeds the ribbon form in `hostPanel` (at left 1, top 1, panel width - 2,
  // the current height, again at every resize of the panel) and selects the
  // product tab.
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
  // Shows the full height (the pointer entered the tab row).
  void Expand() { SetHeight(FullHeight); }

  // Moving the pointer over a tab activates it.
  void SetHoverActivation(bool on);
  bool HoverActivation() const { return hover_; }

  void AddTab(const QString& caption, const QString& keyLetter);
  // A button on the page of a tab, running the handler when clicked.
  QToolButton* AddButton(int tab, const char* name, const QString& caption, const QString& hint,
                         std::function<void()> handler);
  // The tab shown in the tab row or hidden (the project's tabs while no project is open).
  void SetTabShown(int tab, bool shown);
  void SelectTab(int index);
  int ActiveTab() const;

  // Page updates allowed.
  bool RefreshEnabled = true;
  // Brings the shown page up to date; there are no pages.
  void RefreshPage() {}
  // Shows or hides the key letters over the tabs; there are none.
  void ShowKeyTips(bool show) { keyTipsShown_ = show; }
  bool KeyTipsShown() const { return keyTipsShown_; }

  QWidget* Form() const { return form_; }
  QTabBar* Tabs() const { return tabs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  void ShowPage();

  QWidget* mainForm_;
  QPointer<QWidget> host_;
  QPointer<QWidget> form_;
  QTabBar* tabs_;
  QFrame* page_;
  std::vector<QWidget*> pages_;  // one row of buttons per tab
  int height_ = 0;
  bool hover_ = true;
  bool keyTipsShown_ = false;
};
