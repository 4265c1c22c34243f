// A small HTTP service of the tests on 127.0.0.1 and a free port: each
// connection reads the request and answers with the scripted bytes, then
// closes (or, when silent, holds the connection until stopped). Bounded:
// it serves at most a few connections and stops with the object.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class LoopbackHttpServer {
public:
    // silent: accept and never answer.
    explicit LoopbackHttpServer(std::string reply, bool silent = false)
        : m_reply(std::move(reply)), m_silent(silent) {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        listen(m_listen, 4);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }
    int Port() const { return m_port; }
    int Connections() const { return m_connections.load(); }
    std::string LastRequest() const { return m_request; }

    // A port on loopback where nothing listens.
    static int RefusingPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        close(s);
        return ntohs(address.sin_port);
    }

private:
    void Serve() {
        for (int served = 0; served < 8 && !m_stop;) {
            pollfd wait{m_listen, POLLIN, 0};
            if (poll(&wait, 1, 20) <= 0) continue;
            int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++served;
            ++m_connections;
            char buffer[512];
            pollfd in{client, POLLIN, 0};
            if (poll(&in, 1, 2000) > 0) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n > 0) m_request.assign(buffer, size_t(n));
            }
            if (m_silent) {
                while (!m_stop) usleep(5000);
            } else {
                send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
            }
            close(client);
        }
    }

    std::string m_reply;
    bool m_silent;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::string m_request;
    std::thread m_thread;
};
