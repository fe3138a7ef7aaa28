#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <string>
#include <vector>

// Notes by class, and closes, every modal dialog that shows while it lives, so a dialog the
// test did not expect fails the test instead of waiting for ever.
class UnexpectedModals {
public:
    UnexpectedModals()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                shown.push_back(modal->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
        m_timer.start(5);
    }
    UnexpectedModals(const UnexpectedModals&) = delete;
    UnexpectedModals& operator=(const UnexpectedModals&) = delete;

    std::vector<std::string> shown;

private:
    QTimer m_timer;
};
