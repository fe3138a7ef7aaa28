#pragma once

#include <QDialog>

class QButtonGroup;

// The "Set Text Style" dialog: the custom style and the six presets as one group of radio
// buttons whose position (0 to 6) is the selected style.
class TextStyleDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextStyleDialog(QWidget* parent = nullptr);

    // The selected style: exchanged with the radio buttons when the dialog opens and when OK
    // is pressed; -1 means none.
    int m_nStyle = -1;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* m_styles = nullptr;
};
