/*
 * Builds the main window's editing area in three calls that must run in this order: BuildFrame,
 * BuildTitleStrip, then BuildEditors. BuildFrame makes the outer frames and keeps pn_Editeur's
 * column. BuildTitleStrip puts the views' tabs in that column, adds the "Édition" page holding
 * Panel6, and keeps the row of the title strip Panel17. BuildEditors reads Panel6's layout back
 * and adds the editors' row, the bookmark bar and, last, the "A" preview tab. Each step uses
 * fields the previous one set, and these are null until then.
 */
#include "mainwindow/panels/editor_views_panel.h"

#include <QComboBox>

#include "mainwindow/panels/editor_strips_panel.h"
#include "mainwindow/panels/panel_builders.h"
#include "mainwindow/splitter.h"
#include "mainwindow/topic_preview_pane.h"
#include "platform/scintilla/qscintilla.h"

using namespace panel_build;

// The column is kept so that BuildTitleStrip, and EditorColumn's callers, can add to pn_Editeur
// later.
void TEditorViewsPanel::BuildFrame(QWidget* parent, QHBoxLayout* row) {
  BoxRubrique = Panel(parent, "BoxRubrique");
  row->addWidget(BoxRubrique, 1);
  pn_Editeur = Panel(BoxRubrique, "pn_Editeur");
  Column(BoxRubrique)->addWidget(pn_Editeur);
  editorColumn_ = Column(pn_Editeur);
}

void TEditorViewsPanel::BuildTitleStrip() {
  Flatpage = Tabs(pn_Editeur, "Flatpage", "bookpage", bookpage);
  editorColumn_->addWidget(Flatpage, 1);

  // page "source"
  QWidget* source = AddPage(Flatpage, "source", "Édition");
  auto* sourceLayout = Column(source);
  Panel6 = Panel(source, "Panel6");
  sourceLayout->addWidget(Panel6, 1);
  auto* panel6Layout = Column(Panel6);

  Panel17 = Panel(Panel6, "Panel17");
  // The row is left empty here: TitleStripRow hands it out so the title bar can be placed in it
  // between the steps.
  titleRow_ = Row(Panel17, 2, 4);
  panel6Layout->addWidget(Panel17);
}

void TEditorViewsPanel::BuildEditors(TEditorStripsPanel& strips) {
  // The cast takes Panel6's layout to be the QVBoxLayout that Column made for it in
  // BuildTitleStrip.
  auto* panel6Layout = static_cast<QVBoxLayout*>(Panel6->layout());
  auto* editRow = new QWidget(Panel6);
  auto* editRowLayout = Row(editRow);
  // Stretch 1 gives the editors' row all the height left beside the title strip above and the
  // bookmark bar added below.
  panel6Layout->addWidget(editRow, 1);
  auto* editColumn = new QWidget(editRow);
  auto* editColumnLayout = Column(editColumn);
  editRowLayout->addWidget(editColumn, 1);

  TabEdition = Tabs(editColumn, "TabEdition", "BookEdition", BookEdition);
  // Visuel has no parent here; addTab then reparents it into the tab widget.
  Visuel = Panel(nullptr, "Visuel");
  TabEdition->addTab(Visuel, "Visuelle");
  auto* sourcePage = new QWidget();
  sourcePage->setObjectName("Source");
  Page = Make<QsciScintilla>(sourcePage, "Page");
  Page->setUtf8(true);
  Page->setWrapMode(QsciScintilla::WrapWord);
  // A margin of width 0 hides margin 1.
  Page->setMarginWidth(1, 0);
  Column(sourcePage)->addWidget(Page);
  TabEdition->addTab(sourcePage, "Source");
  // The "Source" tab, index 1, is the one open at start.
  TabEdition->setCurrentIndex(1);
  editColumnLayout->addWidget(TabEdition, 1);

  // the footnotes, the components without content, the to-do list and the translation aid
  strips.Build(editColumn, editColumnLayout);

  // the HTML tag inspector on the right of the editors
  rxsplit = new TSplitter(editRow, Qt::Vertical, nullptr, false);
  rxsplit->setObjectName("rxsplit");
  editRowLayout->addWidget(rxsplit);
  pn_inspecteur = Panel(editRow, "pn_inspecteur");
  rxsplit->SetTarget(pn_inspecteur);
  auto* inspectorLayout = Column(pn_inspecteur);
  tagname = Title(pn_inspecteur, "tagname", "");
  inspectorLayout->addWidget(tagname);
  inspectorLayout->addStretch();
  pn_inspecteur->setFixedWidth(200);
  editRowLayout->addWidget(pn_inspecteur);
  // The inspector and its splitter start hidden, and so does the bookmark box below.
  pn_inspecteur->hide();
  rxsplit->hide();

  // the bookmark bar, at the bottom of the source page
  pn_source_bar = Panel(Panel6, "pn_source_bar");
  auto* sourceBarLayout = Row(pn_source_bar, 2, 4);
  pn_bookmark = Panel(pn_source_bar, "pn_bookmark");
  bookmark_list = Make<QComboBox>(pn_bookmark, "bookmark_list");
  Row(pn_bookmark)->addWidget(bookmark_list);
  pn_bookmark->hide();
  sourceBarLayout->addWidget(pn_bookmark);
  sourceBarLayout->addStretch();
  panel6Layout->addWidget(pn_source_bar);

  // page "apercu"
  apercu = Make<TTopicPreviewPane>(nullptr, "apercu");
  Flatpage->addTab(apercu, "A");
}
