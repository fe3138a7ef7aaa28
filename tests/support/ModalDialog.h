#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>

// Long enough for a dialog behind a slow step (a sanitizer build, a first connection).
constexpr qint64 kModalDeadlineMs = 20000;

// Runs `act` on the next modal dialog of type T other than `current` (the dialog that opens it,
// when dialogs nest) as soon as it shows. It polls from inside the event loop that the
// dialog's exec() runs, so there is no fixed wait; the test fails when no such dialog shows
// before the deadline. Arm it before the call that opens the dialog.
template <class T = QWidget>
void WhenModal(std::type_identity_t<std::function<void(T*)>> act, const QWidget* current = nullptr)
{
    auto* timer = new QTimer(qApp);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act, current] {
        QWidget* modal = QApplication::activeModalWidget();
        T* dialog = qobject_cast<T*>(modal);
        if (dialog && modal != current && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        } else if (clock.hasExpired(kModalDeadlineMs)) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " showed";
        }
    });
    timer->start(5);
}
