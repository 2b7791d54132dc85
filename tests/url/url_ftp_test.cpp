// FTP in active mode through a real server (pyftpdlib on port 21) with anonymous and
// password logins, and through a scripted server that records the dialogue.
#include "url_servers.h"

#include <poll.h>

const char* const FtpServerScript = R"(
import sys
from pyftpdlib import authorizers, handlers, servers
users = authorizers.DummyAuthorizer()
users.add_anonymous(sys.argv[1])
users.add_user('zu', 'se@cret', sys.argv[1])
h = handlers.FTPHandler
h.authorizer, h.max_login_attempts, h.auth_failed_timeout = users, 1, 0  # refusal disconnects
servers.FTPServer(('127.0.0.1', 21), h).serve_forever()
)";

TEST(FtpServer, LogsInAnonymouslyOrWithAPasswordHoldingAnAt) {
    TempDir dir;
    const std::string text = Repeat("sent over ftp\n", 200000);
    dir.write("t.txt", text);
    dir.write("ftpd.py", FtpServerScript);
    ChildServer ftp;
    if (Sh("cd " + dir.path + " && mkdir sub && cp t.txt sub/ && gzip -k t.txt") != 0 ||
        !ftp.start("/usr/bin/python3 " + dir.path + "/ftpd.py " + dir.path, 21))
        GTEST_SKIP() << "no FTP server on 127.0.0.1 port 21: port taken, not root, no gzip or "
                        "no /usr/bin/python3 with pyftpdlib (python3-pyftpdlib)";
    const struct { const char* url; bool good; } cases[] = {
        {"ftp://anonymous:guest@127.0.0.1/sub/t.txt", true},
        {"ftp://zu:se@cret@127.0.0.1/t.txt", true},
        {"ftp://zu:se@cret@localhost:2121/t.txt.gz", true}, // port ignored, gzip inflated
        {"ftp://zu:wrong@127.0.0.1/t.txt", false}};
    for (const auto& c : cases) {
        ZuIUrlStream in(c.url, false);
        EXPECT_EQ(!in.fail(), c.good) << c.url;
        EXPECT_EQ(Slurp(in), c.good ? text : "") << c.url;
    }
}

TEST(FtpDialogue, SendsOnlyTheLoginItWasGiven) {
    std::vector<std::vector<std::string>> sessions;
    bool typeBeforeUserReply = false, spokeDuringFlood = false;
    ScriptServer server;
    if (!server.start(21, [&](int c, int i) {
        sessions.emplace_back();
        if (i == 3) { // a greeting that goes on until the client speaks (or 64 MB went)
            const std::string flood = Repeat("220-flood\r\n", 1 << 20);
            pollfd p = {c, POLLIN, 0};
            for (int n = 0; n < 64 && poll(&p, 1, 0) == 0; ++n)
                SendText(c, flood);
            spokeDuringFlood = poll(&p, 1, 0) == 1;
        }
        SendText(c, "220 scripted\r\n");
        for (std::string line, port; !(line = ReadUntil(c, "\r\n")).empty();) {
            line.resize(line.size() - 2);
            const std::string verb = line.substr(0, 4);
            sessions.back().push_back(verb == "PORT" ? verb : line);
            pollfd p = {c, POLLIN, 0};
            if (verb == "USER") // a client waiting for this reply sends nothing for 10 s
                typeBeforeUserReply = poll(&p, 1, 1500) == 1;
            port = verb == "PORT" ? line : port;
            SendText(c, verb == "RETR" ? "150 here\r\n" : "200 ok\r\n");
            int a[6] = {0, 0, 0, 0, 0, 0}; // PORT a,b,c,d,p1,p2: connect back for RETR
            sscanf(port.c_str(), "PORT %d,%d,%d,%d,%d,%d", a, a + 1, a + 2, a + 3, a + 4, a + 5);
            const int data = verb == "RETR" ? Endpoint(a[4] * 256 + a[5], false) : -1;
            SendText(data, "data of " + line.substr(5));
            close(data);
        }
    }))
        GTEST_SKIP() << "cannot listen on 127.0.0.1 port 21 (taken, or not root)";
    const struct { const char* url; std::vector<std::string> commands; } cases[] = {
        {"ftp://127.0.0.1/dir/f.txt", {"TYPE I", "PORT", "RETR dir/f.txt"}},
        {"ftp://bob:pw@127.0.0.1/f.txt", {"USER bob", "PASS pw", "TYPE I", "PORT", "RETR f.txt"}},
        {"ftp://bob@127.0.0.1/g.txt", {"USER bob", "TYPE I", "PORT", "RETR g.txt"}},
        {"ftp://127.0.0.1/h.txt", {"TYPE I", "PORT", "RETR h.txt"}}};
    for (const auto& c : cases) {
        ZuIUrlStream in(c.url, false);
        EXPECT_EQ(Slurp(in), "data of " + c.commands.back().substr(5)) << c.url;
    }
    server.stop();
    ASSERT_EQ(sessions.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sessions[i], cases[i].commands) << cases[i].url;
    EXPECT_TRUE(typeBeforeUserReply); // USER without a password is not waited on
    EXPECT_TRUE(spokeDuringFlood);    // an endless reply is not drained for ever
}
