#pragma once

#include <QString>

class QLabel;
class QWidget;

// A control's text carries its mnemonic as "&" before the underlined letter ("&&" shows one
// "&"); assistive technology is given the text as shown.
[[nodiscard]] QString WithoutMnemonic(const QString& text);

// The label names its field: Alt and the label's letter move the focus there, and assistive
// technology announces the field by the label's words rather than by its value.
void NameByLabel(QLabel& label, QWidget& field);

// Names a control by its own text as shown, without the mnemonic's "&".
void NameByOwnText(QWidget& control, const QString& text);

// Combo boxes are announced by their accessible name or label rather than by their current
// text. Called before the first combo box is made: Qt keeps the first interface it gives.
void AnnounceComboBoxesByName();
