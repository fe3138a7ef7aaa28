#include "editor/CRichEditCtrl.h"

CRichEditCtrl::CRichEditCtrl(QWidget* parent)
    : QsciScintilla(parent)
{
    setUtf8(false);
}
