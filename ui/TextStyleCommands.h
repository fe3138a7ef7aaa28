#pragma once

#include <QFont>

#include "settings/AppSettings.h"

class QWidget;

// The text style operations of the frame and of the editor view. Each shows its dialog, stores
// the choice in the settings when the user pressed OK and tells whether they did; the editor
// view restyles its text after an OK.
namespace TextStyleCommands {
bool OnSelectTextStyle(QWidget* parent); // "Select Text Style..."
bool OnFont(QWidget* parent); // "Font..."
bool OnForegroundColour(QWidget* parent); // "Foreground Colour..."
bool OnBackgroundColour(QWidget* parent); // "Background Colour..."

// The font record and Qt's font. The record's height is in logical units of a 96 dpi
// screen, negative for a character height: points = -height * 72 / 96. Weights share one
// scale (400 normal, 700 bold).
[[nodiscard]] QFont FontFromRecord(const FontRecord& record);
[[nodiscard]] FontRecord RecordFromFont(const QFont& font);

// Shows the classic faces "Fixedsys" and "Courier", kept by name in the settings, through
// installed fixed-pitch faces. Called once at start-up, before any window shows text; a
// second call adds nothing.
void InstallFaceSubstitutions();
} // namespace TextStyleCommands
