#pragma once

#include <functional>
#include <string>

#include "text/Utf8.h"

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
    // How the text's bytes are shown: one a character, or UTF-8 where valid (ShownText).
    TextEncoding encoding = TextEncoding::Latin1;
};

Answer MessageBox(
    const std::string& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::Warning);
// The box for a text that quotes a window's bytes, shown as that window shows them.
Answer MessageBox(const MessageBoxRequest& request);

// Test seam: while an answerer is installed, boxes are not shown; the answerer sees each
// request and gives the button pressed. Pass an empty function to show real boxes again.
using MessageBoxAnswerer = std::function<Answer(const MessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
