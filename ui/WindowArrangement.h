#pragma once

class QMdiArea;

// The Window menu's arrangements of the document windows in the main window's area.
namespace WindowArrangement {
// Every visible, not minimised window keeps most of the area, one title bar below and to the
// right of the one behind it; the active window comes last, in front.
void Cascade(QMdiArea& area);
// Minimised windows in a row along the bottom edge, left to right, rows growing upwards.
void ArrangeIcons(QMdiArea& area);
} // namespace WindowArrangement
