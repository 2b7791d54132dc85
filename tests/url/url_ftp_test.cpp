// FTP in active mode through a real server (pyftpdlib on port 21) with anonymous and
// password logins, and through a scripted server that records the dialogue.
#include <zu/url.h>

#include "url_servers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>

using namespace urltest;

namespace {

const char* const FtpServerScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
users = DummyAuthorizer()
users.add_anonymous(sys.argv[1])
users.add_user('zu', 'se@cret', sys.argv[1])
FTPHandler.authorizer = users
FTPHandler.max_login_attempts = 1   # a refused login closes the connection
FTPHandler.auth_failed_timeout = 0
FTPServer(('127.0.0.1', 21), FTPHandler).serve_forever()
)";

// Connects to the address of a "PORT a,b,c,d,p1,p2" command.
int ConnectToPort(const std::string& command) {
    int a, b, c, d, p1, p2;
    if (sscanf(command.c_str(), "PORT %d,%d,%d,%d,%d,%d", &a, &b, &c, &d, &p1, &p2) != 6)
        return -1;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(p1 * 256 + p2));
    to.sin_addr.s_addr = htonl(static_cast<uint32_t>(a << 24 | b << 16 | c << 8 | d));
    connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return fd;
}

} // namespace

TEST(FtpServer, LogsInAnonymouslyOrWithAPasswordHoldingAnAt) {
    if (TempDir::Sh("/usr/bin/python3 -c 'import pyftpdlib' 2>/dev/null") != 0)
        GTEST_SKIP() << "/usr/bin/python3 with pyftpdlib (python3-pyftpdlib) is needed";
    TempDir dir;
    const std::string text = Repeat("sent over ftp\n", 200000);
    dir.write("t.txt", text);
    TempDir::Sh("mkdir " + dir.path + "/sub && cp " + dir.path + "/t.txt " + dir.path +
                "/sub/ && gzip -k " + dir.path + "/t.txt");
    ChildServer ftp;
    if (!ftp.start({"/usr/bin/python3", "-c", FtpServerScript, dir.path}, 21))
        GTEST_SKIP() << "cannot run an FTP server on 127.0.0.1 port 21 (taken, or not root)";
    const struct { const char* url; bool good; } cases[] = {
        {"ftp://anonymous:guest@127.0.0.1/sub/t.txt", true},
        {"ftp://zu:se@cret@127.0.0.1/t.txt", true},
        {"ftp://zu:se@cret@localhost:2121/t.txt.gz", true}, // port ignored, gzip inflated
        {"ftp://zu:wrong@127.0.0.1/t.txt", false}};
    for (const auto& c : cases) {
        ZuIUrlStream in(c.url, false);
        ASSERT_EQ(!in.fail(), c.good) << c.url;
        EXPECT_EQ(in.getHeader(), nullptr);
        if (c.good) {
            EXPECT_EQ(Slurp(in), text) << c.url;
        }
    }
}

TEST(FtpDialogue, SendsOnlyTheLoginItWasGiven) {
    std::vector<std::vector<std::string>> sessions;
    bool typeBeforeUserReply = false;
    ScriptServer server;
    const bool listening = server.start(21, [&](int c, int) {
        sessions.emplace_back();
        SendText(c, "220 scripted\r\n");
        std::string port;
        for (std::string line; !(line = ReadUntil(c, "\r\n")).empty();) {
            line.resize(line.size() - 2);
            sessions.back().push_back(line.substr(0, line.rfind("PORT", 0) == 0 ? 4 : line.size()));
            if (line.rfind("USER", 0) == 0) {
                // A client that waits for this reply would send nothing for 10 seconds.
                pollfd p = {c, POLLIN, 0};
                typeBeforeUserReply = poll(&p, 1, 1500) == 1;
                SendText(c, "331 password please\r\n");
            } else if (line.rfind("PORT", 0) == 0) {
                port = line;
                SendText(c, "200 port\r\n");
            } else if (line.rfind("RETR", 0) == 0) {
                SendText(c, "150 here\r\n");
                int data = ConnectToPort(port);
                SendText(data, "data of " + line.substr(5));
                close(data);
                SendText(c, "226 done\r\n");
            } else {
                SendText(c, "200 ok\r\n");
            }
        }
    });
    if (!listening)
        GTEST_SKIP() << "cannot listen on 127.0.0.1 port 21 (taken, or not root)";
    const struct { const char* url; std::vector<std::string> commands; } cases[] = {
        {"ftp://127.0.0.1/dir/f.txt", {"TYPE I", "PORT", "RETR dir/f.txt"}},
        {"ftp://bob:pw@127.0.0.1/f.txt", {"USER bob", "PASS pw", "TYPE I", "PORT", "RETR f.txt"}},
        {"ftp://bob@127.0.0.1/g.txt", {"USER bob", "TYPE I", "PORT", "RETR g.txt"}}};
    for (const auto& c : cases) {
        ZuIUrlStream in(c.url, false);
        EXPECT_EQ(Slurp(in), "data of " + c.commands.back().substr(5)) << c.url;
    }
    server.stop();
    ASSERT_EQ(sessions.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sessions[i], cases[i].commands) << cases[i].url;
    EXPECT_TRUE(typeBeforeUserReply); // USER without a password is not waited on
}
