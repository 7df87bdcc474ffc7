/*
 * Turns a printer setting "kind:rest" into a ticket canvas: CUPS, ESC/POS over TCP or a device
 * file, or a folder. Each maker reports a bad setting through fail(), which answers nullptr and
 * fills *error when it is given. WithBackupPrinter wraps a made canvas and a second one in a
 * FailoverCanvas. PrinterTargetFromArgs picks the setting that MakeTicketCanvas is then given.
 */
#include "platform/printing/canvasfactory.h"

#include <algorithm>

#include "platform/printing/cupscanvas.h"
#include "platform/printing/failovercanvas.h"
#include "platform/printing/escposcanvas.h"
#include "platform/printing/foldercanvas.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

std::unique_ptr<TicketCanvas> fail(QString* error, const QString& why) {
    if (error) *error = why;
    return nullptr;
}

std::unique_ptr<TicketCanvas> makeEscPos(const QString& target, const QString& rest, QString* error,
                                         const EscPosTimeouts& timeouts) {
    if (rest.startsWith(u"dev:"_s, Qt::CaseInsensitive)) {
        // Skips the four characters of "dev:".
        const QString path = rest.mid(4);
        if (path.isEmpty()) return fail(error, u"打印机设置缺少设备路径: "_s + target);
        return std::make_unique<EscPosCanvas>(MakeDeviceEscPosLink(path), timeouts);
    }
    if (rest.startsWith(u"tcp:"_s, Qt::CaseInsensitive)) {
        QString host = rest.mid(4);
        quint16 port = 9100;
        // The last colon separates the port: "tcp:kitchen:9101" gives host "kitchen" and port
        // 9101.
        const qsizetype colon = host.lastIndexOf(u':');
        if (colon >= 0) {
            bool ok = false;
            const int given = host.mid(colon + 1).toInt(&ok);
            // A port that is not a number or falls outside 1..65535 fails the setting instead of
            // falling back to 9100.
            if (!ok || given < 1 || given > 65535)
                return fail(error, u"打印机设置的端口不正确: "_s + target);
            port = static_cast<quint16>(given);
            host = host.left(colon);
        }
        if (host.isEmpty()) return fail(error, u"打印机设置缺少主机: "_s + target);
        return std::make_unique<EscPosCanvas>(MakeTcpEscPosLink(host, port), timeouts);
    }
    return fail(error, u"无法识别的打印机设置: "_s + target);
}

std::unique_ptr<TicketCanvas> makeFolder(const QString& rest) {
    QString dir = rest;
    FolderCanvas::Format format = FolderCanvas::Format::Png;
    const qsizetype colon = dir.lastIndexOf(u':');
    if (colon >= 0) {
        const QString kind = dir.mid(colon + 1).toLower();
        // Only png, pdf or both count as a format. Any other text after the last colon stays part
        // of the folder path.
        if (kind == u"png"_s || kind == u"pdf"_s || kind == u"both"_s) {
            format = kind == u"png"_s   ? FolderCanvas::Format::Png
                     : kind == u"pdf"_s ? FolderCanvas::Format::Pdf
                                        : FolderCanvas::Format::Both;
            dir = dir.left(colon);
        }
    }
    // An empty folder answers nullptr, and the caller writes the error.
    if (dir.isEmpty()) return nullptr;
    return std::make_unique<FolderCanvas>(dir, format);
}

}  // namespace

std::unique_ptr<TicketCanvas> MakeTicketCanvas(const QString& rawTarget, QString* error,
                                               int acceptTimeoutSeconds) {
    const QString target = rawTarget.trimmed();
    const qsizetype colon = target.indexOf(u':');
    // The kind is the text before the first colon, case-insensitive. Any colons after it stay in
    // `rest`.
    const QString kind = (colon < 0 ? target : target.left(colon)).toLower();
    const QString rest = colon < 0 ? QString() : target.mid(colon + 1);
    // "cups" without a colon leaves `rest` empty, which selects the default printer. A setting
    // starting with ":" has an empty kind, so its rest is taken as a CUPS printer name.
    if (kind.isEmpty() || kind == u"cups"_s) return std::make_unique<CupsCanvas>(rest);
    if (kind == u"escpos"_s) {
        EscPosTimeouts timeouts;
        // Seconds are clamped before conversion: 0 gives 1000 ms and 900 gives 600000 ms. The
        // other timeouts keep their defaults.
        timeouts.acceptMs = std::clamp(acceptTimeoutSeconds, 1, 600) * 1000;
        return makeEscPos(target, rest, error, timeouts);
    }
    if (kind == u"folder"_s) {
        auto canvas = makeFolder(rest);
        if (!canvas) return fail(error, u"打印机设置缺少文件夹: "_s + target);
        return canvas;
    }
    return fail(error, u"无法识别的打印机设置: "_s + target);
}

QString PrinterTargetFromArgs(const QStringList& args, const QString& configured) {
    QString target = configured;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // A later option overrides an earlier one. A bare "--ticket-dir" given as the last
        // argument is ignored.
        if (arg == u"--ticket-dir"_s && i + 1 < args.size())
            target = u"folder:"_s + args.at(++i);
        else if (arg.startsWith(u"--ticket-dir="_s))
            target = u"folder:"_s + arg.mid(13);
    }
    return target;
}

std::unique_ptr<TicketCanvas> WithBackupPrinter(std::unique_ptr<TicketCanvas> main,
                                                const QString& backupTarget, int afterFailures,
                                                QString* error, int acceptTimeoutSeconds) {
    // A null main canvas or a blank backup setting passes `main` through unchanged.
    if (!main || backupTarget.trimmed().isEmpty()) return main;
    QString why;
    std::unique_ptr<TicketCanvas> backup = MakeTicketCanvas(backupTarget, &why, acceptTimeoutSeconds);
    if (!backup) {
        // The error is reported, but the station keeps printing on the main printer alone.
        if (error) *error = u"备用打印机设置有误: "_s + why;
        return main;
    }
    // Both printers use the main printer's paper width; so does the ticket drawn for them.
    const int width = main->paperWidth();
    backup->setPaperWidth(width);
    auto failover = std::make_unique<FailoverCanvas>(std::move(main), std::move(backup), afterFailures);
    failover->setPaperWidth(width);
    return failover;
}

}  // namespace servora
