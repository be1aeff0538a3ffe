#pragma once
// A one-thread HTTP server on 127.0.0.1 for the client tests: it records
// each raw request, answers from a queue of scripted replies, and stops and
// joins when it goes. With a TLS context it speaks https.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/http/Http.h"

namespace morvo::testing {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        HttpHeaders headers;
        std::string body;
        bool closeWithoutAnswer = false;
        std::chrono::milliseconds delay{0};
    };
    struct Recorded {
        std::string raw;  // head and body as they came
        std::string requestLine;
        HttpHeaders headers;
        std::string body;
    };

    explicit LocalHttpServer(SSL_CTX* tls = nullptr) : tls_(tls) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~LocalHttpServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    std::string url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_);
    }

    void reply(Reply next) {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(next));
    }
    std::vector<Recorded> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Chunked bodies or an "Expect" header: the client must send neither.
    std::vector<std::string> problems() const {
        std::lock_guard lock(mutex_);
        return problems_;
    }

private:
    struct Connection {
        int socket = -1;
        SSL* ssl = nullptr;
        long read(char* buffer, int size) {
            return ssl ? SSL_read(ssl, buffer, size) : ::recv(socket, buffer, size, 0);
        }
        void write(const std::string& bytes) {
            if (ssl)
                SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
            else
                ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        }
    };

    void serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            const int socket = ::accept(listener_, nullptr, nullptr);
            if (socket < 0) continue;
            Connection connection{socket, nullptr};
            if (tls_) {
                connection.ssl = SSL_new(tls_);
                SSL_set_fd(connection.ssl, socket);
                if (SSL_accept(connection.ssl) != 1) {
                    SSL_free(connection.ssl);
                    ::close(socket);
                    continue;
                }
            }
            handle(connection);
            if (connection.ssl) {
                SSL_shutdown(connection.ssl);
                SSL_free(connection.ssl);
            }
            ::close(socket);
        }
    }

    void handle(Connection& connection) {
        timeval timeout{5, 0};
        ::setsockopt(connection.socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string raw;
        char buffer[4096];
        while (raw.find("\r\n\r\n") == std::string::npos) {
            const long got = connection.read(buffer, sizeof buffer);
            if (got <= 0) return;
            raw.append(buffer, static_cast<std::size_t>(got));
        }
        const auto headEnd = raw.find("\r\n\r\n");
        Recorded recorded;
        std::size_t lineStart = 0;
        std::size_t contentLength = 0;
        while (lineStart < headEnd) {
            const auto lineEnd = raw.find("\r\n", lineStart);
            const std::string line = raw.substr(lineStart, lineEnd - lineStart);
            if (recorded.requestLine.empty()) {
                recorded.requestLine = line;
            } else if (const auto colon = line.find(':'); colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                recorded.headers.emplace_back(line.substr(0, colon), value);
            }
            lineStart = lineEnd + 2;
        }
        if (auto length = httpHeader(recorded.headers, "Content-Length")) contentLength = std::stoul(*length);
        std::string problem;
        if (httpHeader(recorded.headers, "Transfer-Encoding")) problem = "chunked body";
        if (httpHeader(recorded.headers, "Expect")) problem = "Expect header";
        while (raw.size() < headEnd + 4 + contentLength) {
            const long got = connection.read(buffer, sizeof buffer);
            if (got <= 0) break;
            raw.append(buffer, static_cast<std::size_t>(got));
        }
        recorded.body = raw.substr(headEnd + 4);
        recorded.raw = raw;
        Reply next;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(recorded);
            if (!problem.empty()) problems_.push_back(problem);
            if (!replies_.empty()) {
                next = replies_.front();
                replies_.pop_front();
            }
        }
        if (next.delay.count() > 0) std::this_thread::sleep_for(next.delay);
        if (next.closeWithoutAnswer) return;
        std::string answer = "HTTP/1.1 " + std::to_string(next.status) + " Scripted\r\n";
        for (const auto& [name, value] : next.headers) answer += name + ": " + value + "\r\n";
        answer += "Content-Length: " + std::to_string(next.body.size()) + "\r\nConnection: close\r\n\r\n" + next.body;
        connection.write(answer);
    }

    SSL_CTX* tls_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::deque<Reply> replies_;
    std::vector<Recorded> requests_;
    std::vector<std::string> problems_;
};

}  // namespace morvo::testing
