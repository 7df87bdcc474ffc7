/*
 * Runs a loopback TDS server for tests. An acceptor thread listens, and each accepted socket gets
 * a worker thread that rebuilds packets into messages and answers PRELOGIN, LOGIN7, SQL batches,
 * RPCs and attentions. Batches and RPCs both end in serveStatement, which records the request and
 * then looks up a fault (the oldest matching rule with times left) or a canned result (the newest
 * matching answer). Rules, requests, logins, refused users, connections, workers and prepared
 * handles are shared between the test thread and the workers under one mutex, while the stop and
 * refuse flags are atomics.
 */
#include "support/tdsstandin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QStringEncoder>
#include <cerrno>
#include <chrono>

#include "support/tdsreply.h"

using namespace Qt::StringLiterals;

namespace servora::testing {

using namespace tds;

// The acceptor creates it with an id from ++accepted_, so ids count from 1. Ownership is shared
// between connections_ and the worker lambda, so cutConnections can reach the fd while serve still
// uses it.
struct TdsStandIn::Connection {
    int fd = -1;
    int id = 0;
};

namespace {

// Every reply packet is at most this long including its 8-byte header, so each packet carries up
// to 4088 payload bytes.
constexpr int kPacketSize = 4096;

// Loops because send may accept only part of the buffer. MSG_NOSIGNAL makes a peer that has gone
// away produce an error instead of SIGPIPE. A result of zero or an error other than EINTR gives
// false.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Sends a reply in packets of the negotiated size; an incomplete one lacks its last packet's
// end-of-message mark.
bool sendReply(int fd, const QByteArray& payload, bool complete = true) {
    constexpr qsizetype room = kPacketSize - 8;
    qsizetype offset = 0;
    quint8 packetId = 1;
    // A do-while, so an empty payload still goes out as one header-only packet marked as the last.
    // A 10000-byte payload goes out as 4088, 4088 and 1824 bytes with packet ids 1, 2 and 3, and
    // only the third carries status 1.
    do {
        const qsizetype chunk = qMin(room, payload.size() - offset);
        const bool last = offset + chunk == payload.size();
        // The length counts the header too and is written high byte first.
        const quint16 length = quint16(chunk + 8);
        const char header[8] = {char(kReply), char(last && complete ? 1 : 0), char(length >> 8),
                                char(length & 0xff), 0, 0x34, char(packetId++), 0};
        QByteArray packet(header, 8);
        packet += payload.mid(offset, chunk);
        if (!writeAll(fd, packet.constData(), size_t(packet.size()))) return false;
        offset += chunk;
    } while (offset < payload.size());
    return true;
}

// Reads exactly n bytes, looking at `stop` between waits; false on a closed socket.
bool readExact(int fd, char* into, size_t n, const std::atomic<bool>& stop) {
    // Polls with a 100 ms timeout so that a stop request is seen within about that long even while
    // the peer is silent. Timeouts and EINTR just wait again, and recv returning 0 means the peer
    // closed.
    while (n > 0) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (stop.load()) return false;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t r = ::recv(fd, into, n, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        into += r;
        n -= size_t(r);
    }
    return true;
}

// One whole client message: the packet type and the bodies of all its packets joined together.
struct Message {
    quint8 type = 0;
    QByteArray payload;
};

// Appends packet bodies until a header has status bit 0x01 (end of message), so a message spread
// over several packets arrives as one payload. The type comes from the latest packet. A length
// below the 8-byte header is malformed and ends the connection through nullopt.
std::optional<Message> readMessage(int fd, const std::atomic<bool>& stop) {
    Message m;
    for (;;) {
        char header[8];
        if (!readExact(fd, header, 8, stop)) return std::nullopt;
        m.type = quint8(header[0]);
        const int length = (quint8(header[2]) << 8) | quint8(header[3]);
        if (length < 8) return std::nullopt;
        QByteArray body(length - 8, Qt::Uninitialized);
        // A header-only packet (length 8) has no body to read.
        if (length > 8 && !readExact(fd, body.data(), size_t(body.size()), stop)) return std::nullopt;
        m.payload += body;
        if (quint8(header[1]) & 0x01) return m;
    }
}

// PRELOGIN answer: a version and "encryption not supported", so the login goes in the clear.
QByteArray preLoginReply() {
    struct Option { quint8 token; QByteArray data; };
    const Option options[] = {
        {0x00, QByteArray::fromHex("100003e80000")},  // version 16.0.1000
        {0x01, QByteArray::fromHex("02")},            // ENCRYPT_NOT_SUP
        {0x02, QByteArray::fromHex("00")},            // instance
        {0x03, QByteArray::fromHex("00000000")},      // thread id
        {0x04, QByteArray::fromHex("00")},            // no MARS
    };
    // Each option header is 5 bytes (token, 2-byte offset, 2-byte length, high byte first), plus
    // one 0xff terminator. Offsets count from the payload start: with 5 options the header is 26
    // bytes, so the first data sits at 26 and the second at 26 + 6 = 32.
    const int headerSize = int(std::size(options)) * 5 + 1;
    QByteArray head, data;
    for (const Option& o : options) {
        const int offset = headerSize + int(data.size());
        head.append(char(o.token)).append(char(offset >> 8)).append(char(offset & 0xff));
        head.append(char(o.data.size() >> 8)).append(char(o.data.size() & 0xff));
        data += o.data;
    }
    head.append(char(0xff));
    return head + data;
}

// The fixed LOGIN7 part holds, at each field position, a 2-byte offset and a 2-byte character
// count pointing into the variable part. field reads that pair and decodes the UCS-2 text it
// points to. Only user, password, app name, database and the TDS version are kept.
TdsLogin parseLogin7(const QByteArray& payload) {
    Reader r(payload);
    TdsLogin login;
    // The leading total length is read only to move past it; the version follows at offset 4.
    r.u32();  // length
    login.tdsVersion = r.u32();
    auto field = [&](int at) {
        Reader f(payload, at);
        const quint16 offset = f.u16();
        const quint16 chars = f.u16();
        return Reader(payload, offset).ucs2(chars);
    };
    login.user = field(40);
    // The password travels with each byte's nibbles swapped and XORed with 0xA5.
    {
        Reader f(payload, 44);
        const quint16 offset = f.u16();
        const quint16 chars = f.u16();
        // chars counts UCS-2 characters, so the password takes twice as many bytes.
        QByteArray bytes = payload.mid(offset, chars * 2);
        for (char& b : bytes) {
            const quint8 x = quint8(b) ^ 0xA5;
            b = char(((x & 0x0f) << 4) | (x >> 4));
        }
        login.password = DecodeUcs2(bytes);
    }
    login.appName = field(48);
    login.database = field(68);
    return login;
}

// An index beyond the list gives an empty string, so an RPC with too few parameters records empty
// text instead of failing.
QString paramText(const QList<WireParam>& params, int index) {
    return index < params.size() ? params[index].value.toString() : QString();
}

}  // namespace

// listen() runs before the acceptor starts, so port() already holds the bound port when the
// constructor returns. A failed pipe or bind throws.
TdsStandIn::TdsStandIn() {
    if (::pipe(wakeFds_) != 0) throw std::runtime_error("pipe");
    listen();
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters. The acceptor is joined first so that no worker is added after the list is
// taken. Connections are then shut down so that blocked reads end. Workers are joined outside the
// lock, because serve takes mutex_ when it finishes and would otherwise wait forever.
TdsStandIn::~TdsStandIn() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    cutConnections();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

// On the first call port_ is 0, so the kernel picks a free port, which getsockname then reads
// back. Later calls from acceptLoop rebind that same port, and SO_REUSEADDR lets the rebind
// succeed while the old socket lingers.
void TdsStandIn::listen() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port_);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("the TDS stand-in cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

QString TdsStandIn::odbcString(const QString& database, const QString& user, const QString& password) const {
    return u"DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=%1;DATABASE=%2;UID=%3;PWD=%4;TDS_Version=7.4;"
           u"ClientCharset=UTF-8"_s.arg(port_).arg(database, user, password);
}

// Answers and fault rules share one list. Answer rules have no fault and times 0, so takeFault
// skips them and resultFor skips fault rules.
void TdsStandIn::answer(const QString& fragment, const TdsResult& result) {
    std::lock_guard lock(mutex_);
    rules_.append({fragment, result, std::nullopt, 0});
}

void TdsStandIn::failNext(const QString& fragment, const TdsFault& fault, int times) {
    std::lock_guard lock(mutex_);
    rules_.append({fragment, {}, fault, times});
}

void TdsStandIn::refuseLoginsOf(const QString& user) {
    std::lock_guard lock(mutex_);
    refusedUsers_.append(user);
}

// The byte in the pipe wakes the acceptor's poll at once. The loop then waits until acceptLoop has
// closed or reopened the socket and updated listening_, so on return the new state is in effect.
void TdsStandIn::setRefusing(bool refusing) {
    refusing_ = refusing;
    (void)!::write(wakeFds_[1], "x", 1);
    while (listening_.load() == refusing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Uses shutdown, not close: each fd stays owned by its worker, whose blocked recv then returns 0
// so that serve ends and closes it.
void TdsStandIn::cutConnections() {
    std::lock_guard lock(mutex_);
    for (const auto& c : connections_) ::shutdown(c->fd, SHUT_RDWR);
}

QList<TdsRequest> TdsStandIn::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Copies the list under the lock through requests() and filters the copy without holding the lock.
QList<TdsRequest> TdsStandIn::requestsWith(const QString& fragment) const {
    QList<TdsRequest> found;
    for (const TdsRequest& r : requests())
        if (r.sql.contains(fragment)) found.append(r);
    return found;
}

QList<TdsLogin> TdsStandIn::logins() const {
    std::lock_guard lock(mutex_);
    return logins_;
}

void TdsStandIn::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// listenFd_ changes only on this thread once it runs, so closing and reopening for setRefusing
// happens here, and listening_ reports the result. The 100 ms poll timeout lets stopping_ be
// noticed. With no listening socket, only the wake pipe is polled.
void TdsStandIn::acceptLoop() {
    while (!stopping_.load()) {
        if (refusing_.load() && listenFd_ >= 0) {
            ::close(listenFd_);
            listenFd_ = -1;
        } else if (!refusing_.load() && listenFd_ < 0) {
            listen();
        }
        listening_ = listenFd_ >= 0;
        pollfd fds[2] = {{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        const int ready = ::poll(fds, listenFd_ >= 0 ? 2 : 1, 100);
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) {
            char drain[16];
            (void)!::read(wakeFds_[0], drain, sizeof drain);
        }
        // A wake-up alone, or a poll while refusing, accepts nothing.
        if (listenFd_ < 0 || !(fds[1].revents & POLLIN)) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        auto c = std::make_shared<Connection>();
        c->fd = fd;
        c->id = ++accepted_;
        // The connection is registered and its worker started under the lock, so the destructor's
        // swap of workers_ cannot miss a worker.
        std::lock_guard lock(mutex_);
        connections_.append(c);
        workers_.emplace_back([this, c] { serve(c); });
    }
}

// Serves messages until the peer closes, a read fails, stopping_ is set, or a handler returns
// false. A false result from a failed send or an injected cut drops the connection.
void TdsStandIn::serve(std::shared_ptr<Connection> c) {
    const int fd = c->fd;
    while (auto m = readMessage(fd, stopping_)) {
        bool keep = true;
        switch (m->type) {
            case kPreLogin:
                keep = sendReply(fd, preLoginReply());
                break;
            case kLogin7: {
                const TdsLogin login = parseLogin7(m->payload);
                bool refused = false;
                {
                    std::lock_guard lock(mutex_);
                    logins_.append(login);
                    refused = refusedUsers_.contains(login.user);
                }
                // A refused login gets the error reply and then the connection is closed, whether
                // or not the send succeeded.
                if (refused) {
                    const TdsError e{18456, 1, 14, u"Login failed for user '%1'."_s.arg(login.user)};
                    sendReply(fd, ErrorReply(e, false));
                    keep = false;
                } else {
                    keep = sendReply(fd, LoginReply(login.database));
                }
                break;
            }
            case kSqlBatch: {
                Reader r(m->payload);
                // The ALL_HEADERS block's first u32 is its own total length, so the statement text
                // starts at that offset in the payload.
                const quint32 headers = r.u32();  // ALL_HEADERS, length included
                TdsRequest request;
                request.kind = TdsRequest::Batch;
                request.sql = DecodeUcs2(m->payload.mid(headers));
                request.connection = c->id;
                keep = serveStatement(*c, request, false, {});
                break;
            }
            case kRpc: {
                Reader r(m->payload);
                // Skips the ALL_HEADERS block, whose length is its first u32.
                r.seek(r.u32());
                TdsRequest request;
                request.kind = TdsRequest::Rpc;
                request.connection = c->id;
                const quint16 nameLength = r.u16();
                int procId = 0;
                // A name length of 0xffff means a numeric procedure id follows instead of a name.
                if (nameLength == 0xffff) procId = r.u16();
                else request.procedure = r.ucs2(nameLength);
                r.u16();  // option flags
                QList<WireParam> params;
                // An unknown parameter type stops parsing, because the rest of the payload can no
                // longer be split into parameters.
                while (!r.atEnd() && r.ok()) {
                    params.append(ReadParam(r));
                    if (params.last().type.startsWith(u"unknown"_s)) break;
                }
                keep = serveRpc(*c, request, procId, params);
                break;
            }
            // The counter lets tests check that the driver cancelled. The reply is a done token
            // with the attention flag.
            case kAttention:
                ++attentions_;
                keep = sendReply(fd, DoneToken(kDone, kDoneAttention, 0));
                break;
            default:  // transaction manager requests and the rest: done, nothing to say
                keep = sendReply(fd, DoneToken(kDone, 0, 0));
                break;
        }
        if (!keep) break;
    }
    // The fd is removed from connections_ and closed while the lock is held, so cutConnections
    // never calls shutdown on an fd that is already closed.
    std::lock_guard lock(mutex_);
    connections_.removeIf([&](const auto& other) { return other.get() == c.get(); });
    ::close(fd);
}

// Turns the procedure's own parameters into the statement text and its declarations, and keeps
// only the statement's values in request.params. Prepare-type calls take handles counting from 1
// and map each to its text, which sp_execute looks up again; an unknown handle gives empty text.
// sp_prepare and sp_unprepare count as bookkeeping, so they get no fault and no canned answer.
bool TdsStandIn::serveRpc(Connection& c, TdsRequest request, int procId, QList<WireParam> params) {
    QByteArray tail;  // what follows the result: return status, output parameters
    std::optional<int> handle;
    switch (procId) {
        case 10:  // sp_executesql @stmt, @params, values...
            request.procedure = u"sp_executesql"_s;
            request.sql = paramText(params, 0);
            request.declared = paramText(params, 1);
            params = params.mid(2);
            break;
        case 11:    // sp_prepare @handle OUTPUT, @params, @stmt, @options
        case 13: {  // sp_prepexec @handle OUTPUT, @params, @stmt, values...
            request.procedure = procId == 11 ? u"sp_prepare"_s : u"sp_prepexec"_s;
            request.declared = paramText(params, 1);
            request.sql = paramText(params, 2);
            std::lock_guard lock(mutex_);
            handle = nextHandle_++;
            prepared_.insert(*handle, request.sql);
            params = procId == 11 ? QList<WireParam>{} : params.mid(3);
            break;
        }
        case 12: {  // sp_execute @handle, values...
            request.procedure = u"sp_execute"_s;
            std::lock_guard lock(mutex_);
            request.sql = prepared_.value(paramText(params, 0).toInt());
            params = params.mid(1);
            break;
        }
        case 2:  // sp_cursoropen @cursor OUTPUT, @stmt, ...: Qt's scrollable queries
            request.procedure = u"sp_cursoropen"_s;
            request.sql = paramText(params, 1);
            params.clear();
            break;
        case 15:  // sp_unprepare @handle
            request.procedure = u"sp_unprepare"_s;
            params.clear();
            break;
        default:
            // For other procedures the SQL text is the procedure name, so answer and failNext
            // rules can match on the name.
            if (request.procedure.isEmpty()) request.procedure = u"procedure "_s + QString::number(procId);
            request.sql = request.procedure;
            break;
    }
    request.params = params;
    // Prepare-type calls return the new handle after the result, through the tail.
    if (handle) tail = HandleReturnValue(*handle);
    return serveStatement(c, request, procId == 11 || procId == 15, tail);
}

// Takes the oldest matching fault rule that still has uses left and spends one. After
// failNext("x", f, 2), the first two statements containing "x" meet f and the third gets its
// answer.
std::optional<TdsFault> TdsStandIn::takeFault(const QString& sql) {
    std::lock_guard lock(mutex_);
    for (Rule& rule : rules_) {
        if (!rule.fault || rule.times <= 0 || !sql.contains(rule.fragment)) continue;
        --rule.times;
        return rule.fault;
    }
    return std::nullopt;
}

// Walks the rules from newest to oldest, so a later answer() overrides an earlier one for the same
// fragment. If no rule matches, the default TdsResult (no columns, rowsAffected -1) is used.
TdsResult TdsStandIn::resultFor(const QString& sql) const {
    std::lock_guard lock(mutex_);
    for (qsizetype i = rules_.size() - 1; i >= 0; --i)
        if (!rules_[i].fault && sql.contains(rules_[i].fragment)) return rules_[i].result;
    return {};
}

bool TdsStandIn::serveStatement(Connection& c, TdsRequest request, bool bookkeeping,
                                const QByteArray& rpcTail) {
    const bool rpc = request.kind == TdsRequest::Rpc;
    const QString sql = request.sql;
    {
        std::lock_guard lock(mutex_);
        // Recorded before any fault, so requests() also lists statements that failed or were cut.
        requests_.append(request);
    }
    const std::optional<TdsFault> fault = bookkeeping ? std::nullopt : takeFault(sql);
    const TdsResult result = bookkeeping ? TdsResult{} : resultFor(sql);
    // The return value tells serve whether to keep the connection open; a false result makes it
    // close the socket.
    if (!fault) return sendReply(c.fd, ResultReply(result, rpc, rpcTail));
    switch (fault->kind) {
        case TdsFaultKind::Error:
            return sendReply(c.fd, ErrorReply(fault->error, rpc));
        case TdsFaultKind::CutBefore:
            return false;
        case TdsFaultKind::CutMidReply: {
            const QByteArray whole = ResultReply(result, rpc, rpcTail);
            // Sends the first half of the reply (at least one byte) without the end-of-message
            // mark and then drops the connection, so the client sees a truncated response.
            sendReply(c.fd, whole.left(qMax<qsizetype>(1, whole.size() / 2)), false);
            return false;
        }
        case TdsFaultKind::NoReply:
            return true;  // the attention that follows is answered by the read loop
    }
    return true;
}

}  // namespace servora::testing
