#pragma once
// Whether scripts may change state that the publication shares (tables,
// publication variables, the page's onload list...). On by default; the
// publication switches it off, and back, while it renders a topic for another
// purpose (the first line of a topic, its bookmarks, the objects of a page), so
// that a second rendering changes nothing.
extern bool ScriptSideEffects;
