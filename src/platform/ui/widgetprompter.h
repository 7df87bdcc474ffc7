#pragma once

#include "platform/core/prompter.h"

class QWidget;

namespace servora {

// The "系统提示" message box: OK with an information icon, Yes/No with a question icon.
// Large buttons, for touch screens.
class WidgetPrompter final : public Prompter {
public:
    explicit WidgetPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    int ShowPrompt(const QString& text, int buttons = PromptOkButton) override;

private:
    QWidget* parent_;
};

}  // namespace servora
