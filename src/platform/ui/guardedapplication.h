#pragma once

#include <QApplication>

namespace servora {

class Prompter;

// The station's application object. An error that no handler caught (a timer tick, a
// button, a socket event) ends only that handler: its text is shown in the "系统提示" box
// and the program goes on with the next event.
class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an uncaught error; also usable by code that catches at its own top level.
    void reportError(const QString& text);

private:
    Prompter* prompter_ = nullptr;
    bool reporting_ = false;
};

}  // namespace servora
