#pragma once
// The publish command as the main window and the ribbon call it.

// Publishes the open project. startOnWinHelpPage 1 opens the output-type
// dialog on the WinHelp page, else on the web page. mode: -1 the dialog
// decides; 0 to 4 that output with its stored settings, no dialog; 777 the
// dialog stores a profile's settings and nothing is published. topicIndex 0
// the whole project; above 0 that outline entry alone.
void PublishProject(unsigned char startOnWinHelpPage, int mode, int topicIndex);
