#include "ui/TextStyleCommands.h"

namespace TextStyleCommands {
bool& StyleAccepted()
{
    static bool accepted = false;
    return accepted;
}

void OnSelectTextStyle(QWidget* parent) { (void)parent; }
void OnFont(QWidget* parent) { (void)parent; }
void OnForegroundColour(QWidget* parent) { (void)parent; }
void OnBackgroundColour(QWidget* parent) { (void)parent; }
} // namespace TextStyleCommands
