#pragma once
// When on, loading a topic by index adds "_END_MAINBODY_" after the topic's
// body, so that a publication can tell the body from the global footer. The
// publication sets it for the outputs that need the mark; until the publication
// engine exists nothing sets it.
extern bool EndOfBodyMarking;
