#pragma once

#include "common/DialogService.h"

#include <functional>

// The save question of a record screen with unsaved changes, before another record is shown,
// the screen is left or it closes. True when the caller may go on: the changes saved (asked,
// or unasked under the company's automatic save) or dropped. False when the user cancelled
// or the save was refused or failed, so the record stays on the screen.
inline bool askToSaveChanges(QWidget *parent, bool autoSave, bool withCancel, const QString &text, const QString &title,
                             const std::function<bool()> &save)
{
    if (!autoSave) {
        const auto answer = Dialogs::message(text, withCancel ? Dialogs::Buttons::YesNoCancel : Dialogs::Buttons::YesNo,
                                             Dialogs::Icon::Information, title, 1, parent);
        if (answer == Dialogs::Answer::Cancel)
            return false;
        if (answer == Dialogs::Answer::No)
            return true;
    }
    return save();
}
