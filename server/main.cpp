// marrowick-server: the reference back end on 127.0.0.1 (see server/README.md).
#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <httplib.h>

#include "BackEnd.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "SqliteStorage.h"
#include "StorageChoice.h"

namespace {
// cpp-httplib listens with a backlog of 5: 64 clients connecting at once lose
// SYNs and wait a second or more to retry. Listening again widens it.
class Server final : public httplib::Server {
public:
    void WidenBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<mwserver::ServerOptions> options =
        mwserver::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr,
                     "marrowick-server: %s\nusage: marrowick-server --port P --data DIR [--token-file F] [--config FILE]"
                     " [--bundles DIR] [--build-number N] [--client-settings FILE] [--threads N] [--max-body BYTES] [--test-hooks]"
                     " [--log-requests]\n",
                     error.c_str());
        return 2;
    }
    // SIGINT and SIGTERM stop the server from a thread of their own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        std::filesystem::create_directories(options->backEnd.dataDir);
        const std::unique_ptr<mwserver::Storage> opened = mwserver::OpenStorage(options->storage, options->backEnd.dataDir);
        mwserver::Storage& storage = *opened;
        mwserver::BackEnd backEnd(options->backEnd, storage);
        Server server;
        const int threads = options->threads;
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        backEnd.Install(server);
        const int port = options->port == 0 ? server.bind_to_any_port("127.0.0.1")
                                            : (server.bind_to_port("127.0.0.1", options->port) ? options->port : -1);
        if (port <= 0) {
            std::fprintf(stderr, "marrowick-server: cannot listen on 127.0.0.1:%d\n", options->port);
            return 1;
        }
        server.WidenBacklog(1024);
        backEnd.SetPort(port);
        if (!options->clientSettings.empty() &&
            !mwserver::WriteClientSettings(options->clientSettings, backEnd.BaseUrl(), options->backEnd.token)) {
            std::fprintf(stderr, "marrowick-server: cannot write %s\n", options->clientSettings.c_str());
            return 1;
        }
        std::thread stopper([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        stopper.detach();
        // The address it listens on, also when answers name a public one.
        std::printf("marrowick-server listening on http://127.0.0.1:%d/\n", port);
        std::fflush(stdout);
        server.listen_after_bind();
        mwserver::LogLine("stopped");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowick-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
