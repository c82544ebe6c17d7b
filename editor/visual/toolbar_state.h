#pragma once
// The state of the visual editor's toolbar, buttons and property bar for the
// element at the caret, computed from the page's last snapshot alone (no
// call to the page), so that a key costs one round trip. The form applies it.
#include <string>
#include <vector>

#include "editor/visual/design_host.h"

// What the form contributes besides the snapshot.
struct TToolbarInputs {
  bool StyleButtonDown = false;  // `ecss`
  std::string StyleText;         // the text of `css`
  bool EditingElement = false;
};

struct TToolbarState {
  int ContextKind = 0;
  bool Barre = true;  // the toolbar panel enabled
  bool HasSelection = false;
  bool Translate = false;  // eTrad
  bool FontDown = false, SetCssDown = false;
  bool FontEnabled = false, SetCssEnabled = false;
  bool Bold = true, Italic = true, BoldDown = false, ItalicDown = false;
  bool TextGroup = true;  // GTexte
  bool LeftDown = false, RightDown = false, CenterDown = false;
  bool Accent = false;  // eaa
  bool ParagraphGroup = false, ImageGroup = false, DataGroup = false, FormatGroup = false, LinkGroup = false;
  bool BulletList = false, NumberedList = false;  // eul, eol
  bool Definition = false, Keyword = false, AddNote = false, Heading = false;
  bool InHeading = false;
  bool PropertyBars = false;  // barres
  bool BottomBar = false;     // barre_bottom
  int BottomHeight = 66;
  int Page = 0;  // the property notebook's page
  bool ElementImages = false;  // img_prop and aide_element
  std::string StyleText;       // what `css` shows (empty: nothing selected)
  bool StyleButtonDown = false;
  bool EditEnabled = false;    // `edit`
  // In a table cell: the classes of the cell, row and table, the width, the
  // table's "head", "resume" and caption.
  bool InCell = false;
  std::string CellClass, CellWidth, RowClass, TableClass, Summary, Title;
  bool TableHead = false;
  std::string CurrentMarker;
};

TToolbarState ComputeToolbarState(const TEditorSnapshot& snapshot, const TToolbarInputs& inputs);
