#pragma once

class QWidget;

// The main frame's text style operations. Each shows its dialog, stores the choice in the
// settings and raises the shared style-accepted flag when the user pressed OK; the editor
// view's style commands lower the flag, run the operation and restyle when it is raised.
namespace TextStyleCommands {
bool& StyleAccepted();
void OnSelectTextStyle(QWidget* parent);  // "Select Text Style..."
void OnFont(QWidget* parent);             // "Font..."
void OnForegroundColour(QWidget* parent); // "Foreground Colour..."
void OnBackgroundColour(QWidget* parent); // "Background Colour..."
} // namespace TextStyleCommands
