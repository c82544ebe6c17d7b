// The panels of the editing side, built on their own (no main window): what
// each makes and what its handlers show.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

#include "common/test_support.h"
#include "mainwindow/panels/editor_strips_panel.h"
#include "mainwindow/panels/editor_views_panel.h"
#include "mainwindow/panels/html_view_panel.h"
#include "mainwindow/panels/pdf_view_panel.h"
#include "mainwindow/pdf_preview.h"
#include "platform/scintilla/qscintilla.h"
#include "services/text/qtext.h"

namespace {

// The editing area with its four tabs, as the main window makes it.
struct TEditingPanelsHost {
  QWidget window;
  TEditorViewsPanel views;
  TEditorStripsPanel strips;
  THtmlViewPanel html;
  TPdfViewPanel pdf;

  TEditingPanelsHost() {
    auto* row = new QHBoxLayout(&window);
    views.BuildFrame(&window, row);
    views.BuildTitleStrip();
    views.BuildEditors(strips);
    html.Build(views.Flatpage);
    pdf.Build(views.Flatpage);
  }
};

QStringList EditingPanelTabTexts(const QTabWidget* tabs) {
  QStringList texts;
  for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  return texts;
}

TEST(EditingPanels, ViewsTabsEditorsAndStripsComeInTheirPlaces) {
  TEditingPanelsHost host;
  EXPECT_EQ(EditingPanelTabTexts(host.views.Flatpage),
            QStringList({QString::fromUtf8("Édition"), "A", "Html", "PDF"}));
  EXPECT_EQ(EditingPanelTabTexts(host.views.TabEdition), QStringList({"Visuelle", "Source"}));
  // The source editor is the page shown at first.
  EXPECT_EQ(host.views.TabEdition->currentIndex(), 1);
  EXPECT_EQ(EditingPanelTabTexts(host.html.classHtml), QStringList({"vue Html", "source Html", "Tidy"}));
  // The strips sit in the editors' column, under the editors' tabs, in order.
  QWidget* column = host.views.TabEdition->parentWidget();
  auto* layout = qobject_cast<QVBoxLayout*>(column->layout());
  ASSERT_NE(layout, nullptr);
  const QWidget* inOrder[] = {host.views.TabEdition, host.strips.pNotes, host.strips.pcomposants,
                              host.strips.todopanel, host.strips.Panel30};
  int last = -1;
  for (const QWidget* w : inOrder) {
    const int at = layout->indexOf(const_cast<QWidget*>(w));
    EXPECT_GT(at, last) << w->objectName().toStdString();
    last = at;
  }
  // The ribbon's switches show and hide the two strips.
  host.window.show();
  host.strips.ShowNotesStrip(false);
  host.strips.ShowComponentsStrip(false);
  EXPECT_FALSE(host.strips.pNotes->isVisible());
  EXPECT_FALSE(host.strips.pcomposants->isVisible());
  host.strips.ShowNotesStrip(true);
  EXPECT_TRUE(host.strips.pNotes->isVisible());
}

TEST(EditingPanels, TidyVerdictSaysErrorsAndWarningsInTheRightNumber) {
  struct Case {
    bool checked;
    unsigned errors, warnings;
    const char* info;  // empty: the verdict is hidden
    const char* hint;
    bool cleanLine;
  };
  const Case cases[] = {
      {true, 0, 0, "0 erreur / 0 avertissement", "ok", true},
      {true, 1, 3, "1 erreur / 3 avertissements", "erreur", false},
      {true, 2, 1, "2 erreurs / 1 avertissement", "erreur", false},
      {true, 0, 2, "0 erreur / 2 avertissements", "avertissement", false},
      {false, 5, 5, "", "", false},
  };
  for (const Case& c : cases) {
    TEditingPanelsHost host;
    host.html.AddTidyLine("ligne d'avant");
    host.html.ClearTidyLines();
    host.html.ShowTidyVerdict(c.checked, c.errors, c.warnings);
    const std::string label = std::to_string(c.errors) + "/" + std::to_string(c.warnings);
    EXPECT_EQ(host.html.Roundedtidy->isHidden(), !c.checked) << label;
    if (!c.checked) continue;
    EXPECT_EQ(host.html.tidy_info->text().toStdString(), c.info) << label;
    EXPECT_EQ(host.html.tidy_img->toolTip().toStdString(), c.hint) << label;
    EXPECT_EQ(host.html.tidymemo->toPlainText() == "0", c.cleanLine) << label;
  }
}

TEST(EditingPanels, PageListAndSourceShowTheTopicsPage) {
  TEditingPanelsHost host;
  // "Source" goes from the rendered page to its source and back, the button
  // checked while the source shows.
  for (const int shown : {1, 0, 1}) {
    host.html.VoirSourceHtml->click();
    EXPECT_EQ(host.html.classHtml->currentIndex(), shown);
    EXPECT_EQ(host.html.VoirSourceHtml->isChecked(), shown == 1);
  }
  QSignalSpy changed(host.html.ListUrl, &QComboBox::currentIndexChanged);
  host.html.ListUrl->addItem("ancienne.htm");
  host.html.ListUrl->addItem("autre.htm");
  changed.clear();
  // A name in Windows-1252, as the page routines give it.
  host.html.StartPageList("d\xE9" "but.htm");
  EXPECT_EQ(host.html.ListUrl->count(), 1);
  EXPECT_EQ(host.html.ListUrl->itemText(0), QString::fromUtf8("début.htm"));
  // Starting the list again is not a choice of the author's.
  EXPECT_EQ(changed.count(), 0);

  TempDir dir;
  const std::string file = dir / "page.htm";
  WriteBytes(file, "<html>\n<body>\xC3\xA9t\xC3\xA9</body>\n</html>\n");
  host.html.ShowSource(file);
  EXPECT_EQ(host.html.HtmlSourcePath, file);
  EXPECT_EQ(host.html.sourcehtml->text(), QString::fromUtf8("<html>\n<body>été</body>\n</html>\n"));
  EXPECT_NE(host.html.sourcehtml->lexer(), nullptr);
}

TEST(EditingPanels, PdfViewerIsMadeAgainInPlaceAndFreed) {
  TEditingPanelsHost host;
  EXPECT_EQ(host.pdf.PdfViewer, nullptr);
  host.pdf.CreateViewer();
  ASSERT_NE(host.pdf.PdfViewer, nullptr);
  host.pdf.CreateViewer();
  // One viewer at a time in the tab's host.
  const auto inHost = [&] { return host.pdf.pn_pdf->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); };
  EXPECT_EQ(inHost(), QList<QWidget*>({host.pdf.PdfViewer}));
  host.pdf.FreeViewer();
  EXPECT_EQ(host.pdf.PdfViewer, nullptr);
  EXPECT_TRUE(inHost().isEmpty());
}

}  // namespace
