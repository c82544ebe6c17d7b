// Where the caret is: the element tests, the context kind and the guards,
// over element chains as the page's snapshot gives them (no page needed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/visual/caret_context.h"
#include "editor/visual/toolbar_state.h"

namespace {

// "TAG.class" from the nearest element out; "#id" after the tag sets the id,
// "|marker" the vr attribute, "!" a non-editable element.
TElementChain CaretChain(std::initializer_list<const char*> elements) {
  // Handles count from 1 in the order the elements are given, so the nearest element gets handle
  // 1.
  TElementChain chain;
  int handle = 1;
  // Taken by value so each piece can be cut off the end as it is read.
  for (std::string e : elements) {
    TElementInfo info;
    info.Handle = handle++;
    // The marker is cut first, so its text may hold "#", "." or "!" without being taken for an id,
    // a class or the non-editable sign.
    if (const std::size_t bar = e.find('|'); bar != std::string::npos) {
      info.Marker = e.substr(bar + 1);
      e.resize(bar);
    }
    // "!" is read after the marker is cut, so it goes just before "|", as in
    // "SPAN.vr-composant!|fig.spr:a".
    if (!e.empty() && e.back() == '!') {
      info.ContentEditable = "false";
      e.pop_back();
    }
    // The id runs from the first "#" to the end of what is left, so it has to come after the
    // class.
    if (const std::size_t hash = e.find('#'); hash != std::string::npos) {
      info.Id = e.substr(hash + 1);
      e.resize(hash);
    }
    // Without a dot, the whole text is the tag and the class stays empty.
    const std::size_t dot = e.find('.');
    info.Tag = e.substr(0, dot);
    if (dot != std::string::npos) info.Class = e.substr(dot + 1);
    chain.push_back(info);
  }
  return chain;
}

}  // namespace

// The rule order decides the result, not the depth of the match: a condition gives 4 before its
// enclosing block, and a cell inside a component gives the component's 18 rather than the cell's
// 9.
TEST(CaretContext, TheFirstRuleThatMatchesAnywhereInTheAncestryGivesTheKind) {
  struct TCase {
    TElementChain chain;
    int kind;
    const char* why;
  };
  const std::vector<TCase> cases = {
      {CaretChain({"P", "BODY"}), 13, "a paragraph"},
      {CaretChain({"BODY"}), 0, "nothing matched"},
      {CaretChain({"DIV.vr-if-condition", "DIV.vr-if", "BODY"}), 4, "condition text comes before its block"},
      {CaretChain({"P", "TD", "TR", "TABLE", "SPAN.vr-composant", "BODY"}), 18, "a cell inside a component is the component"},
      {CaretChain({"STRONG", "H2", "BODY"}), 20, "a heading"},
      {CaretChain({"A.vr-signet-link", "P", "BODY"}), 10, "a bookmark before a link"},
      {CaretChain({"A.vr-link", "P", "BODY"}), 12, "any link"},
      {CaretChain({"SPAN#vr-entity", "SPAN.vr-note", "P"}), 1, "a note"},
      {CaretChain({"SPAN.vr-champ", "P"}), 17, "a field"},
      {CaretChain({"SPAN.vr-web", "P"}), 16, "a raw web span"},
      {CaretChain({"SPAN.vr-balise", "P"}), 15, "a tag marker"},
      {CaretChain({"DIV.info-important", "BODY"}), 11, "an information box by its class pattern"},
      {CaretChain({"DIV.xinfo-important", "BODY"}), 0, "a class pattern matches the whole class"},
      {CaretChain({"DIV.vr-bloc-legende", "BODY"}), 8, "a captioned picture"},
      {CaretChain({"PRE", "BODY"}), 14, "preformatted"},
      {CaretChain({"TD", "TR", "TABLE", "P"}), 9, "a cell before its paragraph"},
      {CaretChain({"DIV.vr-tag-html", "BODY"}), 2, "raw HTML"},
      {CaretChain({"DIV.vr-bloc-expand", "BODY"}), 6, "an expandable section"},
      {CaretChain({"DIV.vr-div", "BODY"}), 7, "a division"},
  };
  // The reason is streamed after a failure so the broken rule can be told apart.
  for (const TCase& c : cases) EXPECT_EQ(ClassifyElement(c.chain), c.kind) << c.why;
}

TEST(CaretContext, ElementTestsMatchTagsByPatternAndClassesAsParts) {
  const TElementChain condition = CaretChain({"DIV.vr-if-condition", "DIV.vr-if", "BODY"});
  EXPECT_TRUE(IsInElement(condition, 3));  // "vr-if" is a part of "vr-if-condition"
  EXPECT_TRUE(IsInElement(condition, 4));
  // Kinds that do not match this chain, 0 and values outside the range all give false, not an
  // error.
  for (const int none : {0, 5, 22, -1, 1000}) EXPECT_FALSE(IsInElement(condition, none)) << none;
  // H6 matches the heading pattern but H7 does not.
  EXPECT_TRUE(IsInElement(CaretChain({"H6"}), 20));
  EXPECT_FALSE(IsInElement(CaretChain({"H7"}), 20));
  EXPECT_TRUE(IsInElement(CaretChain({"span", "li"}), 19));  // tags are compared upper-cased
  // The chain matches through "vr-composant", whether that is found as a part of the inner class
  // or as the outer class.
  EXPECT_TRUE(IsInElement(CaretChain({"SPAN.vr-composant-name", "SPAN.vr-composant"}), 18));
}

TEST(CaretContext, GuardsRefuseWhereTheirCommandCannotAct) {
  struct TCase {
    TElementChain chain;
    bool editing;
    bool heading, paragraph, placeImage, insertImage, paste, block, link, format;
  };
  // The editing flag changes only some guards: for a link it turns off inserting a block, and for
  // an information box it turns that same guard on.
  const std::vector<TCase> cases = {
      // chain                                              edit  head  para  place ins   paste block link  fmt
      {CaretChain({"P", "BODY"}), false,                               true, true, true, true, true, true, true, true},
      {CaretChain({"H2", "BODY"}), false,                              false, false, false, true, true, false, false, true},
      {CaretChain({"A.vr-link", "P"}), false,                          false, false, false, false, true, true, true, false},
      {CaretChain({"A.vr-link", "P"}), true,                           false, false, false, false, true, false, true, false},
      {CaretChain({"SPAN.vr-note", "P"}), false,                       false, false, true, false, false, false, false, false},
      {CaretChain({"SPAN.vr-web", "P"}), false,                        true, true, false, true, false, false, false, false},
      {CaretChain({"SPAN.vr-composant", "P"}), false,                  false, false, true, true, true, true, true, true},
      {CaretChain({"DIV.info-x", "BODY"}), true,                       false, false, false, true, false, true, true, true},
      {CaretChain({"DIV.info-x", "BODY"}), false,                      false, false, false, true, false, false, true, true},
      {CaretChain({"CAPTION", "TABLE"}), false,                        false, true, false, false, true, false, false, false},
      {CaretChain({"DIV.vr-bloc-legende", "BODY"}), false,             false, true, false, false, true, false, false, false},
  };
  // An index loop, so a failure reports which row broke.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    // The same chain goes in as both the current and the selected element, together with the
    // editing flag.
    const TCaretContext caret{c.chain, c.chain, c.editing};
    EXPECT_EQ(CanSetHeading(caret), c.heading) << i;
    EXPECT_EQ(CanFormatParagraph(caret), c.paragraph) << i;
    EXPECT_EQ(CanPlaceImage(caret), c.placeImage) << i;
    EXPECT_EQ(CanInsertImage(caret), c.insertImage) << i;
    EXPECT_EQ(CanPaste(caret), c.paste) << i;
    EXPECT_EQ(CanInsertBlock(caret), c.block) << i;
    EXPECT_EQ(CanInsertLink(caret), c.link) << i;
    EXPECT_EQ(CanApplyFormat(caret), c.format) << i;
  }
}

TEST(CaretContext, TextFormatElementsAndEntitySpans) {
  // A STRONG or a span with a class counts as text formatting; a span that carries a marker, a
  // paragraph and an empty chain do not.
  EXPECT_TRUE(IsTextFormatElement(CaretChain({"STRONG", "P"})));
  EXPECT_TRUE(IsTextFormatElement(CaretChain({"span.x", "P"})));
  EXPECT_FALSE(IsTextFormatElement(CaretChain({"SPAN|p:class%61x"})));
  EXPECT_FALSE(IsTextFormatElement(CaretChain({"P"})));
  EXPECT_FALSE(IsTextFormatElement({}));
  // The expected value shows MarkerOf returning the nearest element's vr attribute with %61 read
  // as "=".
  EXPECT_EQ(MarkerOf(CaretChain({"DIV|if:condi%61A"})), "if:condi=A");
  // Every entity span at the front is dropped, so the chain starts at the element that encloses
  // them.
  const TElementChain inEntity = WithoutEntitySpans(CaretChain({"SPAN#vr-entity", "SPAN#vr-entity", "STRONG", "P"}));
  ASSERT_EQ(inEntity.size(), 2u);
  EXPECT_EQ(inEntity.front().Tag, "STRONG");
}

TEST(ToolbarState, FollowsTheElementAtTheCaret) {
  TToolbarInputs inputs;
  TEditorSnapshot s;
  // In a heading: no heading button, no note, page 9.
  s.Current = s.Selected = CaretChain({"H2", "BODY"});
  // The inputs are left at their defaults, so only the snapshot moves the state from here on.
  TToolbarState t = ComputeToolbarState(s, inputs);
  EXPECT_EQ(t.ContextKind, 20);
  EXPECT_FALSE(t.Heading);
  EXPECT_FALSE(t.AddNote);
  EXPECT_EQ(t.Page, 9);
  EXPECT_EQ(t.BottomHeight, 33);
  // A selection: page 0, the selection's buttons on, no note.
  s.Current = s.Selected = CaretChain({"P", "BODY"});
  // A non-empty selection moves the toolbar to page 0, even in a plain paragraph.
  s.SelectionEmpty = false;
  t = ComputeToolbarState(s, inputs);
  EXPECT_EQ(t.Page, 0);
  EXPECT_TRUE(t.Definition && t.Keyword && t.Accent && t.Translate && t.BulletList);
  EXPECT_FALSE(t.AddNote);
  EXPECT_TRUE(t.ParagraphGroup);
  EXPECT_TRUE(t.LeftDown);
  // A caret in an entity span reports the enclosing element's state.
  s.SelectionEmpty = true;
  // Because the entity span is skipped, the centred paragraph around it decides both the page and
  // the alignment button.
  s.Current = s.Selected = CaretChain({"SPAN#vr-entity", "P.p-center", "BODY"});
  t = ComputeToolbarState(s, inputs);
  EXPECT_EQ(t.Page, 8);
  EXPECT_TRUE(t.CenterDown);
  EXPECT_FALSE(t.FontDown);  // the entity span is no text-format element
  // Raw HTML with angle brackets in the selection: no text group.
  s.Current = s.Selected = CaretChain({"DIV.vr-tag-html|html", "BODY"});
  s.SelectionEmpty = false;
  // Both selection flags are set, and SelectionHasAngle is the one that turns the text group off.
  s.SelectionHasAngle = true;
  t = ComputeToolbarState(s, inputs);
  EXPECT_FALSE(t.TextGroup);
  EXPECT_TRUE(t.ImageGroup);  // a marker, but of raw HTML
  // A component: the toolbar off.
  s.SelectionEmpty = true;
  // A non-editable component carrying a marker: the "!" makes the element non-editable.
  s.Current = s.Selected = CaretChain({"SPAN.vr-composant!|fig.spr:a", "P"});
  t = ComputeToolbarState(s, inputs);
  EXPECT_FALSE(t.Barre);
  EXPECT_FALSE(t.ImageGroup);
  EXPECT_FALSE(t.BottomBar);  // not in an editable area
}

TEST(ToolbarState, ATableCellShowsItsCellRowAndTable) {
  TEditorSnapshot s;
  s.Current = s.Selected = CaretChain({"TD.c", "TR.r", "TBODY", "TABLE.t|table:w0%6150\x05head%611", "BODY"});
  // The cell details come from s.Cell rather than the chain; the summary inside the table marker
  // and the title are read with "&amp;" decoded to "&".
  s.Cell = TCellInfo{true, "c", "50", "r", "t", "table:w0%6150\x05head%611\x05resume%61A &amp; B", "Titre &amp; sous-titre"};
  const TToolbarState t = ComputeToolbarState(s, TToolbarInputs{});
  EXPECT_EQ(t.ContextKind, 9);
  EXPECT_EQ(t.Page, 3);
  ASSERT_TRUE(t.InCell);
  EXPECT_EQ(t.CellClass, "c");
  EXPECT_EQ(t.CellWidth, "50");
  EXPECT_EQ(t.RowClass, "r");
  EXPECT_EQ(t.TableClass, "t");
  // TableHead is read from the head parameter of the table marker.
  EXPECT_TRUE(t.TableHead);
  EXPECT_EQ(t.Summary, "A & B");
  EXPECT_EQ(t.Title, "Titre & sous-titre");
  // A cell gives a bottom bar height of 66, where the heading earlier gave 33.
  EXPECT_EQ(t.BottomHeight, 66);
}

TEST(ToolbarState, TheHoverElementDecidesTheKindAndAPictureItsPage) {
  TEditorSnapshot s;
  s.Current = s.Selected = CaretChain({"P", "BODY"});
  s.HoverChain = CaretChain({"IMG", "P", "BODY"});
  TToolbarState t = ComputeToolbarState(s, TToolbarInputs{});
  // Hovering a plain picture moves the page to 7 even though the caret is in a paragraph.
  EXPECT_EQ(t.Page, 7);
  s.HoverChain = CaretChain({"IMG.vr-img-legende", "DIV.vr-bloc-legende", "BODY"});
  t = ComputeToolbarState(s, TToolbarInputs{});
  // Hovering a captioned picture gives that block's kind 8 and not the plain picture's page 7.
  EXPECT_EQ(t.ContextKind, 8);
  EXPECT_NE(t.Page, 7);
}
