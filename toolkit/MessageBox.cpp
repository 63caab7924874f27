/*
 * Shows a message in a modal box, or passes it to a hook if one has been set; the hook lives in a
 * function-local static, built on first use.
 */
#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TMessageHook& Hook() {
    static TMessageHook hook;
    return hook;
}

} // namespace

void ShowMessageBox(const TMessage& message) {
    if (Hook()) {
        Hook()(message);
        return;
    }
    const auto icon =
        message.Icon == TMessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, message.Caption, message.Text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SetMessageBoxHook(TMessageHook hook) {
    Hook() = std::move(hook);
}
