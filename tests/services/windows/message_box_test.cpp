/*
 * Tests the helpers that place dialogs at the mouse pointer and the message box built by
 * ShowMessageDlg. The placement cases check pure functions that take a pointer, a size and a work
 * area; the widget tests then compare real moves against those same functions. Message box tests
 * queue an answer with AnswerBox before calling ShowMessageDlg. The answer runs inside the box's
 * modal loop, so the call can return a result.
 */
#include "services/windows/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

// The cases expect a 10-pixel margin at the left and top, and a flush fit at the right and bottom.
// For example, with pointer (1020, 735) and size 300×200, x is 1020-150=870, capped at
// 1024-300=724. When the box is larger than the area, the left/top margin wins and the result is
// (10, 10).
TEST(DialogPlacement, CentredOnThePointerInsideTheWorkArea) {
  const QRect primary(0, 0, 1024, 738);
  struct Case {
    const char* what;
    QPoint pointer;
    QSize size;
    QRect area;
    QPoint expected;
  } cases[] = {
      {"free space", {500, 400}, {200, 100}, primary, {400, 350}},
      {"odd sizes halve down", {500, 400}, {201, 101}, primary, {400, 350}},
      {"near the top-left corner", {5, 5}, {200, 100}, primary, {10, 10}},
      {"near the bottom-right corner", {1020, 735}, {300, 200}, primary, {724, 538}},
      {"wider and taller than the work area", {500, 400}, {1100, 800}, primary, {10, 10}},
      // The work area of the screen under the pointer, wherever it lies.
      {"task bar at the top", {500, 760}, {300, 200}, {0, 40, 1024, 728}, {350, 568}},
      {"task bar at the top, pointer high", {500, 45}, {300, 200}, {0, 40, 1024, 728}, {350, 50}},
      {"task bar on the left", {20, 300}, {300, 200}, {48, 0, 976, 768}, {58, 200}},
      {"second screen on the right", {3190, 500}, {300, 200}, {1920, 0, 1280, 1024}, {2900, 400}},
      {"second screen, left edge", {1925, 500}, {300, 200}, {1920, 0, 1280, 1024}, {1930, 400}},
      {"screen above the primary", {300, -700}, {300, 200}, {0, -768, 1024, 768}, {150, -758}},
      {"screen left of the primary", {-10, 10}, {300, 200}, {-1280, 0, 1280, 1024}, {-300, 10}},
  };
  // Streaming `c.what` names the failing case in the report.
  for (const auto& c : cases) EXPECT_EQ(CenteredPlacement(c.pointer, c.size, c.area), c.expected) << c.what;
}

// The offset is added to the pointer, then clamped like the centred case: (1000, 730)+(0, 24)
// becomes (824, 688), because 1024-200=824 and 738-50=688.
TEST(DialogPlacement, BelowThePointer) {
  const QRect area(0, 0, 1024, 738);
  EXPECT_EQ(OffsetPlacement({100, 100}, {200, 50}, area, 0, 20), QPoint(100, 120));
  EXPECT_EQ(OffsetPlacement({1000, 730}, {200, 50}, area, 0, 24), QPoint(824, 688));
  EXPECT_EQ(OffsetPlacement({0, 0}, {200, 50}, area, 0, 20), QPoint(10, 20));
  EXPECT_EQ(OffsetPlacement({1950, 10}, {200, 50}, QRect(1920, 0, 1280, 1024), 0, 20), QPoint(1950, 30));
}

TEST(DialogPlacement, MovesTheWidgetForTheCurrentPointer) {
  // A null widget must be accepted without a crash.
  CenterControlOnMouse(nullptr);
  PlaceFormNearMouse(nullptr, 0, 20);

  // The pointer is read once, so the expectations rely on it not moving while the test runs.
  const QPoint pointer = QCursor::pos();
  const QRect area = WorkAreaAt(pointer);
  ASSERT_FALSE(area.isEmpty());
  QWidget window;
  window.resize(240, 120);
  CenterControlOnMouse(&window);
  EXPECT_EQ(window.pos(), CenteredPlacement(pointer, {240, 120}, area));
  PlaceFormNearMouse(&window, 0, 20);
  EXPECT_EQ(window.pos(), OffsetPlacement(pointer, {240, 120}, area, 0, 20));

  // A control inside a window is placed within its parent.
  QWidget parent;
  parent.move(100, 50);
  parent.resize(800, 600);
  auto* child = new QWidget(&parent);
  child->resize(40, 20);
  CenterControlOnMouse(child);
  // For a child, the global position of its top-left is compared, since its pos() is relative to
  // the parent at (100, 50).
  EXPECT_EQ(child->mapToGlobal(QPoint(0, 0)), CenteredPlacement(pointer, {40, 20}, area));
}

namespace {
// Runs `answer` on the message box once it is shown.
void AnswerBox(std::function<void(QMessageBox*)> answer) {
  // A zero-delay shot fires only once an event loop runs, which is the box's own modal loop. The
  // ASSERT inside only leaves the lambda.
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    answer(box);
  });
}

// Returns null when no button has exactly this caption, accelerator ampersand included.
QAbstractButton* ButtonCaptioned(QMessageBox* box, const QString& caption) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == caption) return b;
  return nullptr;
}

void Click(QMessageBox* box, const char* caption) {
  QAbstractButton* b = ButtonCaptioned(box, QString::fromUtf8(caption));
  ASSERT_NE(b, nullptr) << caption;
  b->click();
}
}  // namespace

// Each row also checks that CR LF becomes LF and that "<2>" stays literal text. The last row, with
// an empty button set, still expects an OK button.
TEST(MessageBox, TitlesCaptionsAndModalResults) {
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    const char* title;
    const char* click;
    TModalResult result;
  } cases[] = {
      {mtWarning, mbOK, "Avertissement", "OK", mrOk},
      {mtError, mbOK, "Erreur", "OK", mrOk},
      {mtInformation, mbOK, "Information", "OK", mrOk},
      {mtConfirmation, mbYesNo, "Confirmation", "&Oui", mrYes},
      {mtConfirmation, mbYesNo, "Confirmation", "&Non", mrNo},
      {mtConfirmation, mbYesNoCancel, "Confirmation", "Annuler", mrCancel},
      {mtWarning, mbAbortRetryIgnore, "Avertissement", "&Abandon", mrAbort},
      {mtWarning, mbAbortRetryIgnore, "Avertissement", "&Retenter", mrRetry},
      {mtWarning, mbAbortRetryIgnore, "Avertissement", "&Ignorer", mrIgnore},
      {mtConfirmation, mbYes | mbAll, "Confirmation", "&Tout", mrAll},
      {mtConfirmation, mbNo | mbNoToAll, "Confirmation", "Non &pour tout", mrNoToAll},
      {mtConfirmation, mbYes | mbYesToAll, "Confirmation", "&Oui pour tout", mrYesToAll},
      {mtInformation, 0, "Information", "OK", mrOk},  // a box always has a way out
  };
  for (const auto& c : cases) {
    QString title;
    AnswerBox([&title, &c](QMessageBox* box) {
      title = box->windowTitle();
      EXPECT_EQ(box->text(), "Ligne 1\nLigne <2>");
      Click(box, c.click);
    });
    // ShowMessageDlg blocks until the queued answer clicks a button.
    EXPECT_EQ(ShowMessageDlg("Ligne 1\r\nLigne <2>", c.type, c.buttons), c.result) << c.click;
    EXPECT_EQ(title, QString::fromUtf8(c.title));
  }
}

TEST(MessageBox, OneButtonPerMemberOfTheSet) {
  QStringList captions;
  AnswerBox([&captions](QMessageBox* box) {
    for (QAbstractButton* b : box->buttons()) captions << b->text();
    Click(box, "OK");
  });
  // 0x7FF sets eleven bits, so eleven buttons are expected. Sorting both lists makes the
  // comparison ignore button order.
  EXPECT_EQ(ShowMessageDlg("x", mtWarning, 0x7FF), mrOk);
  captions.sort();
  QStringList expected = {"&Oui", "&Non", "OK", "Annuler", "&Abandon", "&Retenter", "&Ignorer",
                          "&Tout", "Non &pour tout", "&Oui pour tout", "&Aide"};
  expected.sort();
  EXPECT_EQ(captions, expected);
}

TEST(MessageBox, HelpButtonLeavesTheBoxOpen) {
  bool stillOpen = false;
  AnswerBox([&stillOpen](QMessageBox* box) {
    Click(box, "&Aide");
    // A second zero-delay shot lets the help click be processed before visibility is read. The box
    // stays open, so "&Oui" then closes it.
    QTimer::singleShot(0, [box, &stillOpen] {
      stillOpen = box->isVisible();
      Click(box, "&Oui");
    });
  });
  EXPECT_EQ(ShowMessageDlg("x", mtConfirmation, mbYesNo | mbHelp), mrYes);
  EXPECT_TRUE(stillOpen);
}

// Clicking the default button stands for Enter and the escape button for Escape. With mbOK alone,
// Escape still yields mrOk, and AbortRetryIgnore defaults to Retry.
TEST(MessageBox, EnterAndEscape) {
  struct Case {
    TMsgDlgButtons buttons;
    bool escape;
    TModalResult result;
  } cases[] = {
      {mbYesNo, false, mrYes},      {mbYesNo, true, mrNo},         {mbYesNoCancel, true, mrCancel},
      {mbOKCancel, false, mrOk},    {mbOKCancel, true, mrCancel},  {mbOK, true, mrOk},
      {mbAbortRetryIgnore, false, mrRetry},
  };
  for (const auto& c : cases) {
    AnswerBox([&c](QMessageBox* box) {
      QAbstractButton* target = c.escape ? box->escapeButton() : box->defaultButton();
      ASSERT_NE(target, nullptr);
      target->click();
    });
    EXPECT_EQ(ShowMessageDlg("x", mtConfirmation, c.buttons), c.result) << c.buttons << " " << c.escape;
  }
}

TEST(MessageBox, PlacedAtThePointer) {
  QPoint at;
  QSize size;
  AnswerBox([&](QMessageBox* box) {
    at = box->pos();
    // The frame size, not the client size, is what the placement is computed from.
    size = box->frameGeometry().size();
    Click(box, "OK");
  });
  ShowMessageDlg("x", mtInformation, mbOK);
  const QPoint pointer = QCursor::pos();
  EXPECT_EQ(at, CenteredPlacement(pointer, size, WorkAreaAt(pointer)));
}
