#pragma once

#include <Qsci/qsciscintilla.h>

// The editor control: QScintilla in 8-bit mode, offsets in bytes (CR and LF counted apart),
// line ends kept as they are.
class CRichEditCtrl : public QsciScintilla {
    Q_OBJECT
public:
    explicit CRichEditCtrl(QWidget* parent = nullptr);
    CRichEditCtrl(const CRichEditCtrl&) = delete;
    CRichEditCtrl& operator=(const CRichEditCtrl&) = delete;
};
