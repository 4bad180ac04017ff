/*
 * Plays the far end of a real TCP connection, so a client under test goes through actual sockets.
 * The constructor opens the listening socket and starts one thread, which takes connections one
 * after another: it reads a request, stores it, then replies or holds the connection. The test
 * thread meanwhile builds addresses with Url and looks at the stored requests through Received, so
 * a mutex guards that list. Destruction joins the thread before closing descriptors.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the client tests: records each raw request, then either answers
// with a fixed reply or stays silent (keeps the connection open without answering).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// A complete reply with the given body and status line.
inline std::string Reply(const std::string& body, const std::string& status = "200 OK") {
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

class LocalServer {
public:
    enum class Mode { Reply, Silent };

    explicit LocalServer(Mode mode, std::string reply = Reply("hello")) : mMode(mode), mReply(std::move(reply)) {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so servers running side by side do not clash;
        // getsockname below reads back the number chosen.
        addr.sin_port = 0;
        ::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(mListen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        // Started last, because Run polls mListen at once and needs it bound and listening.
        mThread = std::thread([this] { Run(); });
    }

    ~LocalServer() {
        // Run and ReadRequest both watch this flag, and the join must come before the closes
        // because the thread still uses mListen and mOpen until it returns.
        mStop = true;
        mThread.join();
        for (int fd : mOpen) ::close(fd);
        ::close(mListen);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

    std::vector<std::string> Received() const {
        std::lock_guard lock(mMutex);
        return mReceived;
    }

private:
    void Run() {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            // The 20 ms timeout bounds how long a raised mStop goes unnoticed while no client
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(mListen, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request = ReadRequest(fd);
            {
                // Stored before the reply goes out, so a client that has its answer will find its
                // request in Received.
                std::lock_guard lock(mMutex);
                mReceived.push_back(request);
            }
            if (mMode == Mode::Reply) {
                ::send(fd, mReply.data(), mReply.size(), MSG_NOSIGNAL);
                ::close(fd);
            } else {
                mOpen.push_back(fd);
            }
        }
    }

    // Reads until the headers and the announced body are in. A closed connection, a stop or the 3
    // second deadline ends it early, and whatever arrived by then is returned.
    std::string ReadRequest(int fd) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline && !mStop) {
            const size_t headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                size_t length = 0;
                const size_t cl = Lower(data).find("content-length:");
                // 15 is the length of "content-length:". Lower keeps the length, so the offset
                // fits data too; with headerEnd 60 and a length of 5, reading ends at 69 bytes.
                if (cl != std::string::npos && cl < headerEnd) length = std::stoul(data.substr(cl + 15));
                if (data.size() >= headerEnd + 4 + length) break;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
        }
        return data;
    }

    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
        return s;
    }

    Mode mMode;
    std::string mReply;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    mutable std::mutex mMutex;
    std::vector<std::string> mReceived;
    std::vector<int> mOpen;  // server thread only, closed after join
};

}  // namespace nettest
