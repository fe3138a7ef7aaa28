#pragma once

class QsciCommandSet;

// Drops every binding the editor control has for a key (as its key or its alternate key), so
// that QScintilla no longer acts on the key nor claims it ahead of the window's shortcuts;
// unbinding also clears the key from the control's own key map.
void DropControlBindings(QsciCommandSet& commands, int key);
