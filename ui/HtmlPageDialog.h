#pragma once

#include <QDialog>
#include <QRect>
#include <string>

class HtmlView;
class QPushButton;

// What the print preview and the help window share: a modal dialog of 406 by 286 dialog units
// with the browser control, "Print" at the top left, the program's icon at the top centre,
// "Print Setup . . ." at the top right, the default button "Dismiss" at the bottom centre and
// a hidden "Cancel", so that Esc ends it too. The page shown is
// "file:" followed by the path, as it is written.
class HtmlPageDialog : public QDialog {
    Q_OBJECT
public:
    // The browser's place in dialog units (x, y, width, height).
    HtmlPageDialog(const QString& caption, const char* objectName, const QRect& browserUnits,
        const std::string& path, QWidget* parent);

    HtmlView& Browser() const { return *m_browser; }
    // The URL the dialog shows at its start.
    const std::string& Url() const { return m_url; }

protected:
    // The template's size and the buttons' size, in dialog units.
    static constexpr int kWidth = 406;
    static constexpr int kHeight = 286;
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonHeight = 14;
    static constexpr int kMargin = 7;

    // Places a control by its template rectangle, in dialog units.
    void Place(QWidget* control, int x, int y, int width, int height);
    QPushButton* AddButton(const QString& text, const char* objectName);

private:
    HtmlView* m_browser;
    std::string m_url;
};
