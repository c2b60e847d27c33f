/*
 * Relays TCP connections to a port on the loopback address, holding each chunk until its due time.
 * The accept thread gives each client a Link with its own server socket and four threads: a reader
 * and a writer per direction, joined by a timed queue. The client's reader also feeds the
 * counters. End of input is marked beside the queue, so what was read before it is still sent on;
 * a failed write shuts both directions. The destructor stops accepting first, then shuts and joins
 * each link before closing its sockets.
 */
#include "bench/support/LatencyProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Without this the kernel may hold small segments back to join them, adding waits of its own to
// the delay being measured.
void noDelay(int fd)
{
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// makes a closed peer a false return and not a SIGPIPE that ends the bench.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

quint32 bigEndian32(const std::string &b, size_t at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8)
           | quint32(quint8(b[at + 3]));
}

// Follows the client's side of the wire protocol far enough to count its statements.
class FrontendCounter
{
public:
    explicit FrontendCounter(std::atomic<qint64> &statements) : m_statements(statements) {}

    void feed(const char *data, size_t size)
    {
        if (m_opaque)
            return;
        m_buffer.append(data, size);
        size_t at = 0;
        for (;;) {
            // The first message has no type byte: its length, which counts itself, comes first. An
            // encryption request leaves m_started false, since the real start-up message is still
            // to come.
            if (!m_started) {
                if (m_buffer.size() - at < 8)
                    break;
                const quint32 length = bigEndian32(m_buffer, at);
                const quint32 code = bigEndian32(m_buffer, at + 4);
                if (code == 80877103u || code == 80877104u) { // encryption requests: the server says no here
                    at += 8;
                    continue;
                }
                if (length < 8) {
                    m_opaque = true;
                    break;
                }
                if (m_buffer.size() - at < length)
                    break;
                at += length;
                m_started = true;
                continue;
            }
            if (m_buffer.size() - at < 5)
                break;
            const char type = m_buffer[at];
            const quint32 length = bigEndian32(m_buffer, at + 1);
            // The length counts its own four bytes but not the type byte: a simple query SELECT 1
            // has 4 + 9 = 13, so the message takes 14 bytes. An incomplete one waits in m_buffer
            // for the next chunk.
            if (m_buffer.size() - at < 1 + size_t(length))
                break;
            if (type == 'Q' || type == 'E')
                ++m_statements;
            at += 1 + length;
        }
        m_buffer.erase(0, at);
    }

private:
    std::atomic<qint64> &m_statements;
    std::string m_buffer;
    bool m_started = false;
    bool m_opaque = false;
};

}

// One direction of one connection: what was read waits in a queue until its time comes.
struct Direction
{
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::pair<Clock::time_point, std::string>> queue;
    bool closed = false;
};

struct LatencyProxy::Link
{
    int client = -1;
    int server = -1;
    Direction up;   // client to server
    Direction down; // server to client
    // True at the start, so the client's first chunk counts as a round trip.
    std::atomic<bool> serverSpoke{true};
    std::vector<std::thread> threads;

    // Wakes a reader blocked in recv and a writer waiting on its queue. The descriptors stay open
    // until the threads are joined, so their numbers cannot be reused under a running thread.
    void shut()
    {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
        for (Direction *d : {&up, &down}) {
            std::lock_guard<std::mutex> guard(d->lock);
            d->closed = true;
            d->ready.notify_all();
        }
    }
};

LatencyProxy::LatencyProxy(quint16 serverPort, int oneWayDelayMs) : m_serverPort(serverPort), m_delayMs(oneWayDelayMs)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return;
    const int one = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LatencyProxy::~LatencyProxy()
{
    // Set before the listener is shut down, so the accept that fails because of it ends the loop
    // and is not retried.
    m_stopping = true;
    if (m_listener >= 0) {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
    }
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::lock_guard<std::mutex> guard(m_linksLock);
    for (const auto &link : m_links) {
        link->shut();
        for (auto &t : link->threads)
            t.join();
        ::close(link->client);
        ::close(link->server);
    }
}

void LatencyProxy::acceptLoop()
{
    while (!m_stopping) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        serve(client);
    }
}

void LatencyProxy::serve(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_serverPort);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    noDelay(client);
    noDelay(server);
    auto link = std::make_shared<Link>();
    link->client = client;
    link->server = server;
    const auto delay = std::chrono::milliseconds(m_delayMs);
    // A reference, so setDelayed also acts on connections already open; it stays valid because the
    // destructor joins the threads.
    const std::atomic<bool> &delayed = m_delayed;

    auto reader = [link, delay, &delayed](int from, Direction &d, const std::function<void(const char *, size_t)> &seen) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            seen(buffer, size_t(n));
            std::lock_guard<std::mutex> guard(d.lock);
            // The due time runs from arrival, so delays overlap: with 5 ms, chunks read at 0 and 1
            // ms are due at 5 and 6, not 5 and 10.
            d.queue.emplace_back(Clock::now() + (delayed ? delay : Clock::duration::zero()), std::string(buffer, size_t(n)));
            d.ready.notify_all();
        }
        std::lock_guard<std::mutex> guard(d.lock);
        d.closed = true;
        d.ready.notify_all();
    };
    auto writer = [link](int to, Direction &d) {
        for (;;) {
            std::unique_lock<std::mutex> guard(d.lock);
            d.ready.wait(guard, [&] { return d.closed || !d.queue.empty(); });
            // An empty queue here means closed. Only the sending half is shut, so the other
            // direction can still finish.
            if (d.queue.empty()) {
                ::shutdown(to, SHUT_WR);
                return;
            }
            auto [due, bytes] = std::move(d.queue.front());
            d.queue.pop_front();
            // Released before the sleep so the reader can go on queueing, and because shut takes
            // this lock itself.
            guard.unlock();
            std::this_thread::sleep_until(due);
            if (!writeAll(to, bytes.data(), bytes.size())) {
                link->shut();
                return;
            }
        }
    };

    auto counter = std::make_shared<FrontendCounter>(m_statements);
    std::atomic<qint64> &roundTrips = m_roundTrips;
    link->threads.emplace_back(reader, client, std::ref(link->up), [link, counter, &roundTrips](const char *data, size_t size) {
        // Chunks the client sends in a row, with nothing from the server between them, count once.
        if (link->serverSpoke.exchange(false))
            ++roundTrips;
        counter->feed(data, size);
    });
    link->threads.emplace_back(reader, server, std::ref(link->down),
                               [link](const char *, size_t) { link->serverSpoke = true; });
    link->threads.emplace_back(writer, server, std::ref(link->up));
    link->threads.emplace_back(writer, client, std::ref(link->down));
    std::lock_guard<std::mutex> guard(m_linksLock);
    m_links.push_back(std::move(link));
}
