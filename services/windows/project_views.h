#pragma once
// The main window's views of the open project that shared routines refresh.

// Gives the main window the caption of the open project (MainCaption); nothing
// without a main window.
void UpdateMainCaption();

// Brings the main window's keyword views up to date after keywords changed.
// Stand-in: does nothing; the keyword page, its list and the topic's keyword
// grid have nothing to refresh yet.
void RefreshKeywordViews();
