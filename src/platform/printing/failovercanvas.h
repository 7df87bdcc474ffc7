#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/printing/ticketpage.h"

namespace servora {

// The words the backup printer prints at the top of each of its tickets, so the runner
// knows why a ticket came out at the other counter.
inline constexpr char16_t kBackupTicketMark[] = u"备用打印机";

// A station printer with a backup: tickets go to the main printer; once it has failed
// `switchAfterFailures` documents in a row they go to the backup printer, marked
// "备用打印机" at the top. While on the backup, the main printer is tried again with the
// first ticket after each `retryMainMs`; when it takes the ticket, tickets return to it,
// and when it fails again the same ticket goes to the backup at once. A document is
// printed by exactly one of the two: a failure of the printer it was sent to is the only
// reason to send it to the other.
//
// The document is drawn here first and replayed on the printer chosen when it ends. Texts
// are measured with the main printer's fonts (both printers draw with the same faces).
class FailoverCanvas final : public PageCanvas {
public:
    using Clock = std::function<qint64()>;  // milliseconds, steady
    using Notice = std::function<void(const QString&)>;

    FailoverCanvas(std::unique_ptr<TicketCanvas> main, std::unique_ptr<TicketCanvas> backup,
                   int switchAfterFailures = 3, qint64 retryMainMs = 60000, Clock clock = {});

    // Told when tickets move to the backup printer or back (for the status bar and the
    // day's error file).
    void setNotice(Notice notice) { notice_ = std::move(notice); }

    bool onBackup() const { return onBackup_; }
    // "出品单由备用打印机打印" while tickets go to the backup printer.
    QString statusNote() const override;
    int failuresInARow() const { return failures_; }
    bool printing() override;

protected:
    int measureWidth(const TicketFont& font, const QString& text) override;
    int measureHeight(const TicketFont& font, const QString& text) override;
    void deliver(const TicketPage& page) override;

private:
    void printOn(TicketCanvas& printer, const TicketPage& page);
    void printOnBackup(const TicketPage& page);
    void tell(const QString& text) const;

    std::unique_ptr<TicketCanvas> main_;
    std::unique_ptr<TicketCanvas> backup_;
    int switchAfter_;
    qint64 retryMainMs_;
    Clock clock_;
    Notice notice_;
    int failures_ = 0;
    bool onBackup_ = false;
    qint64 lastMainTry_ = 0;
    TicketCanvas* lastUsed_ = nullptr;
};

}  // namespace servora
