#pragma once
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// An action fired by one plain key: on key-down and on the keyboard's auto-repeat, never with
// Shift, Ctrl or Alt held.
class TAction {
public:
    TAction(std::initializer_list<int> keys, std::function<void()> onExecute);
    bool Matches(int key) const;
    void Execute() const;

private:
    std::vector<int> Keys;
    std::function<void()> OnExecute;
};

// The main window: a fixed client area that cannot be resized or maximized, centred on the
// screen when first shown, with a list of key actions.
class TForm : public QWidget {
public:
    TForm(const QString& caption, QSize clientSize);

    TAction& AddAction(std::initializer_list<int> keys, std::function<void()> onExecute);

    // Test seam: runs the action bound to a plain key, true if there was one, as a key press does;
    // tests press keys this way without the events of a keyboard.
    bool DispatchKey(int key, Qt::KeyboardModifiers modifiers);

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<std::unique_ptr<TAction>> Actions;
    bool Centred = false;
};
