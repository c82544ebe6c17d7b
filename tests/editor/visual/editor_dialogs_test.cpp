// The visual editor's own dialogs as the editor opens them: the answers the
// editor reads back from the quick table and the rollover form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "editor/dialogs/fast_table.h"
#include "editor/dialogs/rollover_dialog.h"
#include "editor/visual/editor_hooks.h"

namespace {

// Runs `answer` on the modal dialog of type T once the event loop shows it.
template <typename T>
void AnswerModal(std::function<void(T&)> answer) {
  // Posted with zero delay, the lambda runs only when an event loop next turns, which is the modal
  // loop of the dialog opened by the following call, so each AnswerModal must come before the call
  // it answers.
  QTimer::singleShot(0, [answer] {
    auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
    // ASSERT_NE here returns only from the lambda: with no dialog of type T, a failure is recorded
    // and the answer is not run.
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

}  // namespace

TEST(EditorDialogs, RolloverMarkerTellsATopicFromAnAddress) {
  struct TCase {
    std::string link, marker;
  };
  // Marker parameters are joined by this one-character separator.
  const std::string sep(1, '\x05');
  const std::string head = "rollover.spr:Img1=a.gif" + sep + "Img2=b.gif" + sep + "Img3=" + sep;
  const std::string tail = sep + "Name=r1" + sep + "Info=bulle";
  // A link starting with "." becomes Topic without its dot, so "." alone gives an empty Topic; any
  // other link, even an empty one, becomes url.
  const TCase cases[] = {
      {".Introduction", head + "Topic=Introduction" + tail},
      {"http://exemple.fr/", head + "url=http://exemple.fr/" + tail},
      {"", head + "url=" + tail},
      {".", head + "Topic=" + tail},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RolloverMarker("a.gif", "b.gif", "", c.link, "r1", "bulle"), c.marker) << c.link;
}

TEST(EditorDialogs, QuickTableGivesTheCellClickedOrNothing) {
  TEditorDialogs dialogs;
  AnswerModal<TFastTable>([](TFastTable& form) {
    // Column 2 and Row 1 below are zero-based.
    form.Hover(8);  // third column of the second row
    form.done(1);
  });
  TQuickTableAnswer answer = dialogs.FastTable(nullptr);
  EXPECT_EQ(answer.Result, 1);
  EXPECT_EQ(answer.Column, 2);
  EXPECT_EQ(answer.Row, 1);

  AnswerModal<TFastTable>([](TFastTable& form) {
    form.ecol->setText("4");
    form.elig->setText("7");
    form.Valider->click();
  });
  answer = dialogs.FastTable(nullptr);
  EXPECT_EQ(answer.Result, 4);
  // The typed sizes come back as the strings typed, not as numbers.
  EXPECT_EQ(answer.Columns, "4");
  EXPECT_EQ(answer.Rows, "7");

  AnswerModal<TFastTable>([](TFastTable& form) { form.done(2); });
  EXPECT_EQ(dialogs.FastTable(nullptr).Result, 2);
}

TEST(EditorDialogs, RolloverFormGivesItsComponentOnValidateOnly) {
  TEditorDialogs dialogs;
  AnswerModal<TFRollOver>([](TFRollOver& form) {
    form.Picture1Name = "haut.gif";
    form.Picture2Name = "survol.gif";
    form.lien->setText(".Introduction");
    form.nom->setText("r1");
    form.info->setText("Aller");
    form.Button5->click();
  });
  // On Button5 the fields join into one REF marker with commas between the parameters, in this
  // order.
  EXPECT_EQ(dialogs.EditObject(2, ""),
            "<<REF(rollover.spr:Img1=haut.gif,Img2=survol.gif,Img3=,Topic=Introduction,Name=r1,Info=Aller)>>");

  AnswerModal<TFRollOver>([](TFRollOver& form) {
    form.lien->setText(".Introduction");
    // Closed with 2 instead of validating, the form gives an empty string although a link was
    // typed.
    form.done(2);
  });
  EXPECT_EQ(dialogs.EditObject(2, ""), "");
}
