#include "toolkit/Form.h"

#include "desktop/KeyPosition.h"
#include "toolkit/Application.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

TAction::TAction(std::initializer_list<int> keys, std::function<void()> onExecute)
    : Keys(keys), OnExecute(std::move(onExecute)) {}

bool TAction::Matches(int key) const {
    return std::find(Keys.begin(), Keys.end(), key) != Keys.end();
}

void TAction::Execute() const {
    if (OnExecute)
        OnExecute();
}

TForm::TForm(const QString& caption, QSize clientSize)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setFocusPolicy(Qt::StrongFocus);
}

TAction& TForm::AddAction(std::initializer_list<int> keys, std::function<void()> onExecute) {
    Actions.push_back(std::make_unique<TAction>(keys, std::move(onExecute)));
    return *Actions.back();
}

bool TForm::DispatchKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    for (const auto& action : Actions)
        if (action->Matches(key)) {
            RunGuarded([&action] { action->Execute(); });
            return true;
        }
    return false;
}

// A title bar may offer to maximize all the same (Qt's own on Wayland does); the window stays
// as it is.
void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && windowState().testFlag(Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    QWidget::changeEvent(event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    if (!DispatchKey(ActionKey(*event), event->modifiers()))
        QWidget::keyPressEvent(event);
}

// Placed before its window is made, the window is made where it goes: placed once made, as a
// show event would, Qt asks the X server for the frame around it and hears back of the move,
// round trips before the first frame. Until the window is mapped it has no frame, so it is the
// client area that is centred either way.
void TForm::setVisible(bool visible) {
    if (visible && !Centred) {
        Centred = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area(QPoint(), size());
            area.moveCenter(screen->availableGeometry().center());
            setGeometry(area);
        }
    }
    QWidget::setVisible(visible);
}
