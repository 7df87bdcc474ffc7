/*
 * Runs a private CUPS scheduler for tests in a temporary folder, with its own config, spool and
 * local socket, and points CUPS clients at it through CUPS_SERVER. When CUPS is missing, the
 * process is not root, or the daemon does not come up, the constructor sets a skip reason instead
 * of failing, so tests must check that reason first. Once the daemon runs, tests can add raw
 * queues that write to files in out/, list completed job ids and read spooled documents back. The
 * destructor stops the daemon.
 */
#include "cupsdaemon_fixture.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::StringLiterals;

namespace servora::testing {

namespace {

QString findTool(const QString& name) {
    return QStandardPaths::findExecutable(name, {u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s, u"/bin"_s});
}

bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

}  // namespace

CupsDaemon::CupsDaemon() {
    const QString cupsd = findTool(u"cupsd"_s);
    if (cupsd.isEmpty() || findTool(u"lpadmin"_s).isEmpty()) {
        skipReason_ = u"CUPS is not installed (packages cups-daemon, cups-client)"_s;
        return;
    }
    if (::geteuid() != 0) {
        skipReason_ = u"the test's own cupsd needs root"_s;
        return;
    }
    if (!dir_.isValid()) {
        skipReason_ = u"no temporary folder"_s;
        return;
    }
    const QDir root(dir_.path());
    // Every folder named in cups-files.conf below must exist before cupsd starts. out holds the
    // files the raw queues write to.
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "ppd", "out"}) root.mkpath(QString::fromLatin1(sub));
    // The scheduler's helpers run as lp: they must reach the folders.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    for (const char* open : {"tmp", "out"})
        QFile::setPermissions(root.filePath(QString::fromLatin1(open)),
                              QFileDevice::Permissions(0x7777));
    const QString socket = root.filePath(u"cups.sock"_s);
    writeFile(root.filePath(u"cupsd.conf"_s),
              u"Listen "_s + socket + u"\n"
              u"LogLevel info\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
              u"PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
              u"<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              u"<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
              u"<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"_s);
    writeFile(root.filePath(u"cups-files.conf"_s),
              u"ServerRoot "_s + dir_.path() + u"\nRequestRoot "_s + root.filePath(u"spool"_s) +
                  u"\nTempDir "_s + root.filePath(u"tmp"_s) + u"\nCacheDir "_s +
                  root.filePath(u"cache"_s) + u"\nStateDir "_s + root.filePath(u"state"_s) +
                  u"\nErrorLog "_s + root.filePath(u"log/error_log"_s) + u"\nAccessLog "_s +
                  root.filePath(u"log/access_log"_s) + u"\nPageLog "_s +
                  root.filePath(u"log/page_log"_s) + u"\nFileDevice Yes\nSandboxing Relaxed\n"_s);
    // Child processes inherit this, so lpadmin and lpstat talk to this daemon rather than to a
    // system one.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    process_.setProgram(cupsd);
    // -f keeps cupsd in the foreground, so this QProcess owns it and can stop it. -c and -s point
    // it at the two files written above.
    process_.setArguments({u"-f"_s, u"-c"_s, root.filePath(u"cupsd.conf"_s), u"-s"_s,
                           root.filePath(u"cups-files.conf"_s)});
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start();
    if (!process_.waitForStarted(5000)) {
        skipReason_ = u"cupsd did not start: "_s + process_.errorString();
        return;
    }
    // The socket appears some time after start, so this polls up to 100 times at 50 ms, five
    // seconds in all.
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) QThread::msleep(50);
    if (!QFileInfo::exists(socket))
        skipReason_ = u"cupsd did not open its socket: "_s + QString::fromLocal8Bit(process_.readAll());
}

CupsDaemon::~CupsDaemon() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // terminate asks for a clean stop, and kill follows only if the daemon has not finished
        // within five seconds.
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(2000);
    }
}

bool CupsDaemon::run(const QString& tool, const QStringList& args, QString* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(findTool(tool), args);
    // A tool succeeds only if it finishes within 15 seconds, exits normally and returns 0. The
    // output is read either way.
    const bool done = p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit &&
                      p.exitCode() == 0;
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return done;
}

bool CupsDaemon::addRawQueue(const QString& name, bool makeDefault) {
    const QString device = u"file://"_s + QDir(dir_.path()).filePath(u"out/"_s + name);
    if (!run(u"lpadmin"_s, {u"-p"_s, name, u"-E"_s, u"-v"_s, device, u"-m"_s, u"raw"_s})) return false;
    return !makeDefault || run(u"lpadmin"_s, {u"-d"_s, name});
}

QList<int> CupsDaemon::completedJobs(const QString& queue) {
    QString listing;
    run(u"lpstat"_s, {u"-W"_s, u"completed"_s, u"-o"_s, queue}, &listing);
    QList<int> jobs;
    // Each lpstat line starts with queue-id, so the digits after the last dash before the first
    // blank are the job id.
    static const QRegularExpression id(u"^\\S+-(\\d+)\\s"_s, QRegularExpression::MultilineOption);
    for (auto it = id.globalMatch(listing); it.hasNext();) jobs << it.next().captured(1).toInt();
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}

QByteArray CupsDaemon::document(int job) const {
    // With PreserveJobFiles on, the spooled file is d, then the job id padded to five digits, then
    // -001. Job 7, for example, reads spool/d00007-001. A missing file gives an empty array.
    QFile file(QDir(dir_.path()).filePath(u"spool/d%1-001"_s.arg(job, 5, 10, QLatin1Char('0'))));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace servora::testing
