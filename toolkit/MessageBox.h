#pragma once
#include <QString>
#include <functional>

enum class TMessageIcon { None, Error };

struct TMessage {
    QString Caption;
    QString Text;
    TMessageIcon Icon;
};

// A modal box with one OK button over the active window; it returns when the box is closed.
void ShowMessageBox(const TMessage& message);

// Test seam: messages go to the hook instead of a box on screen; an empty hook shows boxes again.
using TMessageHook = std::function<void(const TMessage&)>;
void SetMessageBoxHook(TMessageHook hook);
