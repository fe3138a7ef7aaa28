#pragma once

#include <optional>

#include "editor/FindOptions.h"

class ByteEditor;

// Searches and replaces in one control's 8-bit text.
class TextFinder {
public:
    explicit TextFinder(ByteEditor& control)
        : m_control(control)
    { }

    // Selects the next match after the selection's start (or the one before it, going up),
    // wrapping round the end of the text once; false when there is none.
    bool FindNext(const FindOptions& options);
    // Replaces the selection when it is a match, then finds the next one; false when no
    // match is left, or when the replacement would not fit the control's limit (then nothing is
    // replaced and RefusedLength says how long the text would have been).
    bool ReplaceAndFindNext(const FindOptions& options);
    // Replaces every match from the start, as one undoable step; gives the number replaced, or
    // nothing, with the text untouched, when the new text would not fit the control's limit (a
    // text past it could not be read back whole).
    std::optional<int> ReplaceAll(const FindOptions& options);
    // How long the text would have been when a replacement was refused for the limit, else 0.
    long RefusedLength() const { return m_refusedLength; }

private:
    // The start of the first match between the two offsets (backwards when from > to), or -1;
    // the match is left as the control's target.
    long Search(const FindOptions& options, long from, long to);
    bool SelectionMatches(const FindOptions& options);
    // Whether a text of that length would pass the control's limit; remembers it if so.
    bool PassesLimit(long newLength);
    void SelectTarget();

    ByteEditor& m_control;
    long m_refusedLength = 0;
};
