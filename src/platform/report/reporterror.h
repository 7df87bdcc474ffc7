#pragma once

#include <QString>
#include <stdexcept>

namespace servora {

// A report that cannot be prepared or printed: an unreadable design, a dataset that names
// an unknown field, no printer. The text is meant for the operator.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace servora
