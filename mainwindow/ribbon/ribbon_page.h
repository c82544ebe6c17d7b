#pragma once
// The base of every ribbon page: a borderless form whose buttons sit in
// rounded groups, with a key tip (one or more letters) over each control that
// the keyboard can reach while Alt is held.
#include <QFrame>
#include <QString>
#include <QStringList>
#include <functional>
#include <QColor>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTabBar;

// A group of a page: a rounded panel with its caption in a strip along its
// bottom and the controls above it. A control's key tip only runs while the
// control lies inside a visible group.
class TRibbonGroup : public QFrame {
 public:
  explicit TRibbonGroup(const QString& caption, QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  // Height of the caption strip.
  static constexpr int kCaptionHeight = 16;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

// What a page keeps across its release: the page that is destroyed when
// another tab is chosen writes these, the next one of its kind reads them.
struct TRibbonPageStates {
  // Topic page.
  bool ComponentsShown = false;
  bool NotesShown = false;
  bool KeywordsExpanded = false;
  // Find page.
  bool FindWholeWord = false;
  bool FindMatchCase = false;
  QStringList FindHistory;
  QStringList ReplaceHistory;
  int FindScope = 0;
};

class TeCustomForm;

// One key tip of a page.
struct TAltComposant {
  QWidget* Control = nullptr;
  // The page's handler, given the control; an entry without one never runs.
  std::function<void(QWidget*)> Click;
  QString Letters;
  // The letters shown over the control while Alt is held (owned by the control's parent).
  QLabel* Panel = nullptr;
};

class TeCustomForm : public QWidget {
 public:
  explicit TeCustomForm(QWidget* parent = nullptr);
  ~TeCustomForm() override;
  TeCustomForm(const TeCustomForm&) = delete;
  TeCustomForm& operator=(const TeCustomForm&) = delete;

  // Registers a key tip over `control`. Several controls may share letters:
  // the first usable one in registration order runs.
  void AddKeyTip(QWidget* control, const QString& letters, std::function<void(QWidget*)> click);
  // Runs the first usable key tip whose letters equal `typed` exactly. On a
  // match `typed` is emptied and the key tips are hidden. False when none ran.
  bool TryKeyTip(QString& typed);
  // A control whose nearest group is shown (a control outside any group is never usable).
  static bool InVisibleGroup(const QWidget* control);

  // The key tips shown over the page's visible and enabled controls.
  bool ShowAlt() const { return showAlt_; }
  void SetShowAlt(bool show);
  // While set, the ribbon keeps its active tab.
  bool Lock = false;
  // The ribbon's tab row, set when the page is shown.
  QTabBar* Tabs = nullptr;

  const std::vector<std::unique_ptr<TAltComposant>>& KeyTips() const { return keyTips_; }

  // Brings the page up to date with the project and the main window.
  virtual void UpdatePage() {}
  // The page of the program's help shown by F1 while this page is shown (empty: none).
  virtual std::string HelpPage() const { return std::string(); }
  // Restores the page's kept state after creation, and keeps it before release.
  virtual void RestoreState(const TRibbonPageStates&) {}
  virtual void SaveState(TRibbonPageStates&) const {}
  // The project's languages changed (first language, then the others, one a line).
  virtual void UpdateProjectLanguages(const std::string& /*firstLanguage*/, const std::string& /*languages*/) {}

  // Ready-made key-tip handlers.
  static void ToggleCheckKeyTip(QWidget* control);
  static void ToggleRadioKeyTip(QWidget* control);
  static void FocusKeyTip(QWidget* control);

  // Size of the model letter panel of pages (a single letter).
  static constexpr int kTipModelWidth = 17;
  static constexpr int kTipModelHeight = 17;
  // The width of a key tip of `letters` over a model `modelWidth` wide:
  // half a model more for each letter after the first.
  static int TipWidth(int letterCount, int modelWidth) {
    return (letterCount < 1 ? 0 : letterCount - 1) * (modelWidth / 2) + modelWidth;
  }

 private:
  std::vector<std::unique_ptr<TAltComposant>> keyTips_;
  bool showAlt_ = false;
};

// A panel of key letters in bold Tahoma of `pixelSize` pixels: on the
// light 3D colour, or in that colour on `back`.
QLabel* MakeKeyTipPanel(const QString& letters, QWidget* parent, int pixelSize, std::optional<QColor> back);

// The page of a tab whose own page is not built yet: a notice, or a group of
// buttons the main window registered for the tab.
struct TRibbonButton {
  QString Name, Caption, Hint, Letters;
  std::function<void()> Click;
};
TeCustomForm* MakeButtonPage(const QString& groupCaption, const std::vector<TRibbonButton>& buttons);
