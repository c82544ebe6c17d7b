/*
 * Checks TRibbon: which tabs and tab letters exist with and without a project, and how Alt key
 * tips typed through HookKeyDown and HookKeyUp select tabs or run buttons on the active page. It
 * also covers page state kept across tab changes, locking, gated refreshes, placeholder pages and
 * Ctrl shortcuts. Each ribbon page for the topic and find tabs is a TTestPage built by a factory,
 * which records key tip runs in the fixture's ran and counts UpdatePage calls in updates. The
 * fixture hosts the ribbon above a line edit registered as the source editor.
 */
#include "mainwindow/ribbon/ribbon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

namespace {

// A page with a visible group holding "RB", "RT" and a second "RB", a hidden
// group holding "X", and a button outside any group with "Z". Every run is
// written to `ran` with the button's name.
class TTestPage : public TeCustomForm {
 public:
  // The page keeps references to the fixture's ran and updates, so those must outlive every page
  // the ribbon builds.
  explicit TTestPage(std::vector<std::string>& ran, int& updates) : ran_(ran), updates_(updates) {
    auto* row = new QHBoxLayout(this);
    auto* group = new TRibbonGroup("Rubrique", this);
    auto* inGroup = new QHBoxLayout(group);
    hidden = new TRibbonGroup("Cache", this);
    auto* inHidden = new QHBoxLayout(hidden);
    row->addWidget(group);
    row->addWidget(hidden);
    const auto add = [this](QWidget* parent, QLayout* layout, const char* name, const char* letters) {
      auto* button = new QToolButton(parent);
      button->setObjectName(name);
      button->setText(name);
      layout->addWidget(button);
      // Each tip's callback records the control's object name. A test can therefore tell which of
      // the two "RB" buttons ran.
      AddKeyTip(button, letters, [this](QWidget* control) { ran_.push_back(control->objectName().toStdString()); });
      return button;
    };
    add(group, inGroup, "rubrique", "RB");
    add(group, inGroup, "texte", "RT");
    add(group, inGroup, "double", "RB");
    add(hidden, inHidden, "cache", "X");
    add(this, row, "dehors", "Z");
    // The group is hidden only after its button's tip is registered. The tip exists but must not
    // run until the group is shown again.
    hidden->hide();
  }
  void UpdatePage() override { ++updates_; }
  // history travels through the ribbon's states. This is what lets a rebuilt find page get back
  // the list its previous page held.
  void SaveState(TRibbonPageStates& states) const override { states.FindHistory = history; }
  void RestoreState(const TRibbonPageStates& states) override { history = states.FindHistory; }

  QStringList history;
  TRibbonGroup* hidden;

 private:
  std::vector<std::string>& ran_;
  int& updates_;
};

class RibbonFixture : public ::testing::Test {
 protected:
  RibbonFixture() {
    window.resize(900, 400);
    auto* layout = new QVBoxLayout(&window);
    host = new QWidget(&window);
    host->setFixedHeight(130);
    editor = new QLineEdit(&window);
    layout->addWidget(host);
    layout->addWidget(editor);
    window.show();
    ribbon = std::make_unique<TRibbon>(&window, host);
    ribbon->SetHeight(ribbon->FullHeight);
    ribbon->SetSourceEditor(editor);
    // Only the topic and find tabs get a factory. Other tabs show the ribbon's own pages, so
    // Page() is null on them.
    ribbon->SetPageFactory(TRibbon::TabTopic, [this] { return new TTestPage(ran, updates); });
    ribbon->SetPageFactory(TRibbon::TabFind, [this] { return new TTestPage(ran, updates); });
  }
  // The ribbon is reset here, before any member is destroyed. Otherwise ran and updates, declared
  // after it, would be destroyed while its pages still refer to them.
  ~RibbonFixture() override { ribbon.reset(); }

  // Null when no page is active or the active page is not a TTestPage.
  TTestPage* Page() const { return dynamic_cast<TTestPage*>(ribbon->ActivePage()); }
  // Alt held, then the keys, as the main window's keys reach the ribbon.
  void AltThen(const std::vector<std::pair<int, Qt::KeyboardModifiers>>& keys) {
    // Alt goes down first. Each following key is pressed and released with Alt still among its
    // modifiers, as when Alt is held.
    ribbon->HookKeyDown(Qt::Key_Alt, Qt::AltModifier);
    for (const auto& [key, more] : keys) {
      ribbon->HookKeyDown(key, Qt::AltModifier | more);
      ribbon->HookKeyUp(key, Qt::AltModifier | more);
    }
  }
  void ReleaseAlt() { ribbon->HookKeyUp(Qt::Key_Alt, Qt::NoModifier); }

  QWidget window;
  QWidget* host;
  QLineEdit* editor;
  std::unique_ptr<TRibbon> ribbon;
  std::vector<std::string> ran;
  int updates = 0;
};

TEST_F(RibbonFixture, ProjectTabsComeAndGoWithTheirKeyLetters) {
  EXPECT_EQ(ribbon->Tabs()->count(), 1);
  EXPECT_EQ(ribbon->KeyLetters(), QStringList{"W"});
  ribbon->AddProjectTabs();
  EXPECT_EQ(ribbon->Tabs()->count(), 8);
  // Tab letters follow tab order: W for the product tab, U for topic, Y for style, B for publish,
  // H for find and F1 for help.
  EXPECT_EQ(ribbon->KeyLetters(), (QStringList{"W", "J", "U", "Y", "I", "B", "H", "F1"}));
  EXPECT_EQ(ribbon->ActiveTab(), TRibbon::TabTopic);
  ASSERT_NE(Page(), nullptr);
  // A second call leaves the count at 8.
  ribbon->AddProjectTabs();  // a second opening does not double the tabs
  EXPECT_EQ(ribbon->Tabs()->count(), 8);
  ribbon->RemoveProjectTabs();
  EXPECT_EQ(ribbon->Tabs()->count(), 1);
  EXPECT_EQ(ribbon->KeyLetters(), QStringList{"W"});
  EXPECT_EQ(ribbon->ActiveTab(), TRibbon::TabProduct);
  EXPECT_EQ(Page(), nullptr);
}

TEST_F(RibbonFixture, PageKeyTipsRunOnAnExactMatchInsideAVisibleGroup) {
  struct TCase {
    std::vector<int> keys;
    std::vector<std::string> ran;
  };
  const TCase cases[] = {
      {{Qt::Key_R, Qt::Key_B}, {"rubrique"}},  // the first of two "RB" wins
      {{Qt::Key_R, Qt::Key_T}, {"texte"}},
      {{Qt::Key_R}, {}},                       // no tip is "R" alone
      {{Qt::Key_X}, {}},                       // hidden group
      {{Qt::Key_Z}, {}},                       // outside any group
  };
  ribbon->AddProjectTabs();
  for (const TCase& c : cases) {
    ran.clear();
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    for (int key : c.keys) keys.emplace_back(key, Qt::NoModifier);
    AltThen(keys);
    ReleaseAlt();
    // The empty cases run nothing. "R" alone is only the start of two tips, the hidden group's X
    // is skipped, and Z lies outside any group.
    EXPECT_EQ(ran, c.ran) << c.keys.size() << " keys, first " << c.keys.front();
    EXPECT_EQ(ribbon->ActiveTab(), TRibbon::TabTopic);
    // Releasing Alt clears the typed letters each time.
    EXPECT_TRUE(ribbon->TypedKeys().isEmpty());
  }
  // The hidden group shown again: its tip runs.
  Page()->hidden->show();
  ran.clear();
  AltThen({{Qt::Key_X, Qt::NoModifier}});
  EXPECT_EQ(ran, std::vector<std::string>{"cache"});
}

TEST_F(RibbonFixture, TabKeyLettersSelectTabsAndTheActiveTabHasNoTip) {
  // No project: the product tab is active, so Alt shows no tab tip at all.
  ribbon->HookKeyDown(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_TRUE(ribbon->KeyTipsShown());
  EXPECT_TRUE(ribbon->TabTips().empty());
  ReleaseAlt();
  // Tips are turned off explicitly before the next part starts.
  ribbon->ShowKeyTips(false);

  ribbon->AddProjectTabs();
  ribbon->HookKeyDown(Qt::Key_Alt, Qt::AltModifier);
  QStringList shown;
  for (QLabel* tip : ribbon->TabTips()) shown << tip->text();
  // U is missing because the topic tab is active and the active tab shows no tip.
  EXPECT_EQ(shown, (QStringList{"W", "J", "Y", "I", "B", "H", "F1"}));
  // 16 pixels for a letter, 24 for two.
  for (QLabel* tip : ribbon->TabTips()) EXPECT_EQ(tip->width(), tip->text().size() == 1 ? 16 : 24) << tip->text().toStdString();

  struct TCase {
    int key;
    Qt::KeyboardModifiers more;
    int tab;
  };
  const TCase cases[] = {
      {Qt::Key_F1, Qt::NoModifier, TRibbon::TabHelp},
      {Qt::Key_B, Qt::NoModifier, TRibbon::TabPublish},
      {Qt::Key_H, Qt::NoModifier, TRibbon::TabFind},
      {Qt::Key_W, Qt::NoModifier, TRibbon::TabProduct},
  };
  for (const TCase& c : cases) {
    AltThen({{c.key, c.more}});
    EXPECT_EQ(ribbon->ActiveTab(), c.tab) << c.key;
    ASSERT_NE(ribbon->ActivePage(), nullptr);
    // The selected page shows its own tips while Alt is held and hides them once it is released.
    EXPECT_TRUE(ribbon->ActivePage()->ShowAlt());
    ReleaseAlt();
    EXPECT_FALSE(ribbon->ActivePage()->ShowAlt());
  }
  // The keypad's digits type their digit; Ctrl with Alt shows no tips.
  EXPECT_EQ(TRibbon::LettersOfKey(Qt::Key_5, Qt::KeypadModifier), "5");
  EXPECT_EQ(TRibbon::LettersOfKey(Qt::Key_Left, Qt::NoModifier), "");
  ribbon->HookKeyDown(Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
  // Alt with Ctrl held does not show tips.
  EXPECT_FALSE(ribbon->KeyTipsShown());
}

TEST_F(RibbonFixture, PageKeyTipWidthsGrowByHalfALetter) {
  TeCustomForm page;
  auto* group = new TRibbonGroup("g", &page);
  const char* letters[] = {"A", "AB", "ABC"};
  // Each extra letter adds 8 pixels to a base of 17: 17 for one letter, 25 for two, 33 for three.
  // The height stays 17.
  const int widths[] = {17, 25, 33};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QToolButton(group);
    button->setGeometry(10, 10, 40, 40);
    // A null callback is passed; only the panel's size is checked.
    page.AddKeyTip(button, letters[i], nullptr);
    EXPECT_EQ(page.KeyTips().back()->Panel->width(), widths[i]) << letters[i];
    EXPECT_EQ(page.KeyTips().back()->Panel->height(), 17);
  }
}

TEST_F(RibbonFixture, PageStateOutlivesTheTabChange) {
  ribbon->AddProjectTabs();
  ribbon->SelectTab(TRibbon::TabFind);
  ASSERT_NE(Page(), nullptr);
  Page()->history = QStringList{"alpha", "beta"};
  ribbon->SelectTab(TRibbon::TabStyle);
  // The style tab has no factory, so the find page is gone. The next selection builds a new one.
  EXPECT_EQ(Page(), nullptr);
  ribbon->SelectTab(TRibbon::TabFind);
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->history, (QStringList{"alpha", "beta"}));
}

TEST_F(RibbonFixture, LockKeepsTheTabAndRefreshWaitsWhileDisabled) {
  ribbon->AddProjectTabs();
  int asked = -1;
  // While the page is locked, the ribbon calls this with the tab it refused instead of switching.
  ribbon->LockedTabRequest = [&asked](int tab) { asked = tab; };
  Page()->Lock = true;
  ribbon->SelectTab(TRibbon::TabStyle);
  EXPECT_EQ(ribbon->ActiveTab(), TRibbon::TabTopic);
  // Y is the style tab's letter, so the refused request reported is TabStyle.
  AltThen({{Qt::Key_Y, Qt::NoModifier}});
  ReleaseAlt();
  EXPECT_EQ(ribbon->ActiveTab(), TRibbon::TabTopic);
  EXPECT_EQ(asked, TRibbon::TabStyle);
  // Unlocked again before the refresh checks.
  Page()->Lock = false;

  const int before = updates;
  ribbon->RefreshEnabled = false;
  // While RefreshEnabled is false, RefreshPage calls no UpdatePage; once true, one call adds
  // exactly one.
  ribbon->RefreshPage();
  EXPECT_EQ(updates, before);
  ribbon->RefreshEnabled = true;
  ribbon->RefreshPage();
  EXPECT_EQ(updates, before + 1);
}

TEST_F(RibbonFixture, PagesNotBuiltShowTheirButtonsOrANotice) {
  int published = 0;
  ribbon->SetButtonGroupCaption(TRibbon::TabPublish, "Publier");
  // The button and caption are given before the project tabs exist, and they still appear on the
  // publish page built later.
  ribbon->AddButton(TRibbon::TabPublish, "cmCompile", "Publier", "Publier le projet", [&published] { ++published; }, "P");
  ribbon->AddProjectTabs();
  ribbon->SelectTab(TRibbon::TabStyle);
  ASSERT_NE(ribbon->ActivePage(), nullptr);
  auto* notice = ribbon->ActivePage()->findChild<QLabel*>("PageUnavailable");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), QString::fromUtf8("Cette page n'est pas encore disponible."));

  // B selects the publish tab, and P then runs its button's tip in the same Alt sequence.
  AltThen({{Qt::Key_B, Qt::NoModifier}, {Qt::Key_P, Qt::NoModifier}});
  ReleaseAlt();
  EXPECT_EQ(ribbon->ActiveTab(), TRibbon::TabPublish);
  EXPECT_EQ(published, 1);
  auto* group = ribbon->ActivePage()->findChild<TRibbonGroup*>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Caption(), "Publier");
  QTest::mouseClick(ribbon->ActivePage()->findChild<QToolButton*>("cmCompile"), Qt::LeftButton);
  EXPECT_EQ(published, 2);
}

TEST_F(RibbonFixture, CtrlShortcutsActOnlyInTheEditorAndAltDropsAFollowingQuestionMark) {
  int backs = 0;
  ribbon->CtrlShortcuts[Qt::Key_B] = [&backs] { ++backs; };
  QApplication::setActiveWindow(&window);
  host->setFocusPolicy(Qt::StrongFocus);
  host->setFocus();
  ribbon->HookKeyDown(Qt::Key_B, Qt::ControlModifier);
  // The host has focus, not the editor, so the shortcut does not run.
  EXPECT_EQ(backs, 0);  // not the editor: the key goes on
  editor->setFocus();
  // Some platforms give no keyboard focus in tests, and the rest of the test needs it.
  if (QApplication::focusWidget() != editor) GTEST_SKIP() << "no keyboard focus on this platform";
  ribbon->HookKeyDown(Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(backs, 1);

  // Through the window's real key events: Alt pressed and released, then "?" twice.
  QTest::keyPress(editor, Qt::Key_Alt, Qt::NoModifier);
  // Alt pressed and released alone drops only the first "?" typed after it.
  QTest::keyRelease(editor, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyClick(editor, '?');
  EXPECT_EQ(editor->text(), "");
  QTest::keyClick(editor, '?');
  EXPECT_EQ(editor->text(), "?");
  // Any other character ends the state too.
  QTest::keyPress(editor, Qt::Key_Alt, Qt::NoModifier);
  QTest::keyRelease(editor, Qt::Key_Alt, Qt::AltModifier);
  // The "a" ends the state, so the "?" after it is kept, giving "?a?".
  QTest::keyClicks(editor, "a?");
  EXPECT_EQ(editor->text(), "?a?");
}

}  // namespace
