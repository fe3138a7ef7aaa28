#pragma once

#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <string>

#include "tests/support/ModalDialog.h"
#include "transfer/RemoteFileDialog.h"

// Accepts the next remote file prompt with this file name typed in, after `check` has seen it,
// as a user typing the name and pressing OK would.
inline void AcceptPrompt(
    const std::string& fileName,
    std::function<void(RemoteFileDialog*)> check = [](RemoteFileDialog*) {})
{
    WhenModal<RemoteFileDialog>([fileName, check](RemoteFileDialog* dialog) {
        check(dialog);
        dialog->findChild<QComboBox*>("fileNameBox")
            ->setEditText(QString::fromLatin1(fileName.c_str()));
        dialog->findChild<QPushButton*>("okButton")->click();
    });
}
