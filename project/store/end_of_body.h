#pragma once
// When on, loading a topic by index adds "_END_MAINBODY_" after the topic's
// body, so that a publication can tell the body from the global footer. A
// switch of the topic store; nothing in the program sets it: it stays off.
extern bool EndOfBodyMarking;
