#pragma once

#include <QFont>

#include "settings/AppSettings.h"

class QWidget;

// The main frame's text style operations. Each shows its dialog, stores the choice in the
// settings and raises the shared style-accepted flag when the user pressed OK; the editor
// view's style commands lower the flag, run the operation and restyle when it is raised.
namespace TextStyleCommands {
bool& StyleAccepted();
void OnSelectTextStyle(QWidget* parent); // "Select Text Style..."
void OnFont(QWidget* parent); // "Font..."
void OnForegroundColour(QWidget* parent); // "Foreground Colour..."
void OnBackgroundColour(QWidget* parent); // "Background Colour..."

// The font record and Qt's font. The record's height is in logical units of a 96 dpi
// screen, negative for a character height: points = -lfHeight * 72 / 96. Weights share one
// scale (400 normal, 700 bold).
[[nodiscard]] QFont FontFromLogFont(const LOGFONT& logFont);
[[nodiscard]] LOGFONT LogFontFromFont(const QFont& font);

// Shows the classic faces "Fixedsys" and "Courier", kept by name in the settings, through
// installed fixed-pitch faces. Called once at start-up, before any window shows text; a
// second call adds nothing.
void InstallFaceSubstitutions();
} // namespace TextStyleCommands
