#pragma once
// Where the caret is: the numbered element tests over the chains of the
// editor's last snapshot (the element and its ancestors, nearest first), the
// context kind, and the guards that every insertion, formatting and paste
// command asks first. Widget-free: the chains come from the page's snapshot,
// so nothing here waits for the page.
#include <string>
#include <vector>

#include "editor/visual/design_host.h"

using TElementChain = std::vector<TElementInfo>;

// The element kinds of the tests (0 when none matched).
enum TContextKind {
  ckNone = 0,
  ckNote = 1,
  ckRawHtml = 2,
  ckCondition = 3,
  ckConditionText = 4,
  ckExpand = 6,
  ckDivision = 7,
  ckCaptioned = 8,
  ckCell = 9,
  ckBookmark = 10,
  ckInfoBox = 11,
  ckLink = 12,
  ckParagraph = 13,
  ckPre = 14,
  ckTagMarker = 15,
  ckWebSpan = 16,
  ckField = 17,
  ckComponent = 18,
  ckListItem = 19,
  ckHeading = 20,
  ckCaption = 21,
};

// True when an element of the chain (the element or an ancestor) has the
// test's tag and class; numbers without a test (0, 5, above 21) give false.
bool IsInElement(const TElementChain& chain, int number);
// The context kind of the chain: the first rule that matches anywhere in the
// ancestry wins, so an outer component wins over an inner paragraph.
int ClassifyElement(const TElementChain& chain);

// The caret as the guards see it.
struct TCaretContext {
  TElementChain Selected;  // the element that holds the selection, and its ancestors
  TElementChain Current;   // the host's current element, and its ancestors
  bool EditingElement = false;  // a click handler edits an existing element
  bool In(int number) const { return IsInElement(Selected, number); }
};

bool CanSetHeading(const TCaretContext& c);
bool CanFormatParagraph(const TCaretContext& c);
bool CanPlaceImage(const TCaretContext& c);
bool CanInsertImage(const TCaretContext& c);
bool CanPaste(const TCaretContext& c);
bool CanInsertBlock(const TCaretContext& c);
bool CanInsertLink(const TCaretContext& c);
bool CanApplyFormat(const TCaretContext& c);

// The decoded "vr" attribute of the chain's first element; empty without one.
std::string MarkerOf(const TElementChain& chain);
// False without an element or when its marker starts with "p:"; otherwise
// true for strong, em and span elements.
bool IsTextFormatElement(const TElementChain& chain);
// The chain without the entity spans at its start (an entity span never
// counts as the element at the caret).
TElementChain WithoutEntitySpans(const TElementChain& chain);
