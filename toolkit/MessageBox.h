#pragma once
#include <QString>

enum class TMessageIcon { None, Error };

struct TMessage {
    QString Caption;
    QString Text;
    TMessageIcon Icon;
};

// A modal box with one OK button over the active window; it returns when the box is closed.
void ShowMessageBox(const TMessage& message);
