#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>

class QKeyEvent;
class QsciCommandSet;

// Keys the editor control leaves to the window's shortcuts: QScintilla drops its own bindings
// of them and no longer claims them ahead of the window.
class WindowKeyHandOff {
public:
    void Leave(QsciCommandSet& commands, const QList<QKeySequence>& keys);
    [[nodiscard]] bool IsLeftToWindow(const QKeyEvent& event) const;

private:
    QList<QKeyCombination> m_keys;
};
