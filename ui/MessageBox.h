#pragma once

#include <functional>
#include <string>

// The one way the program asks or tells the user something in a modal box: caption
// "Quillet v1.7", warning icon, OK, Yes/No or Yes/No/Cancel.
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgIcon { Warning, Exclamation, Information };
// The button the user pressed (Escape or the close box: Cancel, or No in a Yes/No box).
enum class Answer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    std::string text; // 8-bit text, shown one byte per character
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::Warning;
};

Answer MessageBox(
    const std::string& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::Warning);

// Test seam: while an answerer is installed, boxes are not shown; the answerer sees each
// request and gives the button pressed. Pass an empty function to show real boxes again.
using MessageBoxAnswerer = std::function<Answer(const MessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
