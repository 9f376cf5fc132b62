// The executable as the scripts start it: options, the token setting, the
// listening line, the game's settings file, stopping on SIGTERM.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "TestServer.h"

using namespace servertest;

namespace {

struct Child {
    // Stays -1 until fork() fills it in; Start() hands the struct back in the parent only.
    pid_t pid = -1;
    FILE* out = nullptr;  // the child's stdout
    fs::path err;         // the child's stderr, in a file
};

// Starts marrowick-server with args; env is added to the environment.
Child Start(const std::vector<std::string>& args, const fs::path& errFile, const char* envToken) {
    // The pipe carries the child's stdout to the test: the child writes to pipeFd[1] and the test
    // reads from pipeFd[0].
    int pipeFd[2];
    EXPECT_EQ(::pipe(pipeFd), 0);
    Child child;
    child.err = errFile;
    child.pid = ::fork();
    // Only the child runs this block. It ends in execv or _exit, so the child never returns into
    // the test code.
    if (child.pid == 0) {
        ::dup2(pipeFd[1], 1);
        FILE* err = std::fopen(errFile.c_str(), "w");
        ::dup2(fileno(err), 2);
        ::close(pipeFd[0]);
        // The variable is set or removed explicitly, so a token in the environment of the test run
        // itself cannot reach the server.
        if (envToken) ::setenv("MARROWICK_TOKEN", envToken, 1);
        else ::unsetenv("MARROWICK_TOKEN");
        // execv wants the program name first and a null pointer last. The pointers borrow the
        // strings in args, which live until the process image is replaced.
        std::vector<char*> argv{const_cast<char*>(MW_SERVER_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(MW_SERVER_BIN, argv.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    // The parent has closed its own write end, so a read from out meets end of file when the child
    // exits without printing, instead of blocking forever.
    child.out = ::fdopen(pipeFd[0], "r");
    return child;
}

// Blocks until the child ends, then closes its stdout, so it may be called once per Child. A child
// killed by a signal gives 128 plus the signal number, for example 137 for SIGKILL (9).
int Wait(Child& c) {
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    std::fclose(c.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ServerProcess, RefusesToStartWithoutAToken) {
    const fs::path dir = FreshDir("notoken");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--port", "0", "--data", dir.string()},
          {"--port", "0", "--data", dir.string(), "--token-file", (dir / "missing").string()},
          {"--data", dir.string()},
          {"--port", "70000", "--data", dir.string()}}) {
        Child c = Start(args, dir / "err.txt", nullptr);
        EXPECT_EQ(Wait(c), 2) << args.back();
        EXPECT_NE(ReadAll(dir / "err.txt").find("usage:"), std::string::npos);
    }
    fs::remove_all(dir);
}

TEST(ServerProcess, ServesOnAFreePortWritesTheGameSettingsAndStops) {
    const fs::path dir = FreshDir("process");
    const std::string secret = "file-token-93b2";
    WriteFile(dir / "token", secret + "\n");
    const fs::path settings = dir / "backend.json";
    Child c = Start({"--port", "0", "--data", (dir / "data").string(), "--token-file", (dir / "token").string(),
                     "--client-settings", settings.string(), "--log-requests", "--config", (dir / "none.json").string()},
                    dir / "err.txt", "env-token-is-not-used");
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, c.out), nullptr);
    std::smatch m;
    const std::string text = line;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)"))) << text;
    const int port = std::stoi(m[1]);

    const nlohmann::json written = nlohmann::json::parse(ReadAll(settings));
    EXPECT_EQ(written,
              nlohmann::json({{"apiURL", "http://127.0.0.1:" + std::to_string(port) + "/"}, {"quillfenToken", secret}}));
    struct stat st {};
    ASSERT_EQ(::stat(settings.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    httplib::Client client("127.0.0.1", port);
    EXPECT_EQ(client.Post("/rc/build", {{"Quillfen-Token", "env-token-is-not-used"}}, "{}", "application/json")->status,
              401);
    const auto ok = client.Post("/rc/build", {{"Quillfen-Token", secret}}, "{}", "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(nlohmann::json::parse(
                  client.Post("/rc/config", {{"Quillfen-Token", secret}}, "{}", "application/json")->body)["message"],
              "")
        << "no configuration source";
    EXPECT_TRUE(fs::exists(dir / "data" / "marrowick.db"));

    ::kill(c.pid, SIGTERM);
    EXPECT_EQ(Wait(c), 0);
    const std::string log = ReadAll(dir / "err.txt");
    EXPECT_NE(log.find("POST /rc/build 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << "the token is never logged";
    fs::remove_all(dir);
}

}  // namespace
