// marrowick-server: the reference back end on 127.0.0.1 (see server/README.md).
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "BackEnd.h"
#include "HttpServer.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "SqliteStorage.h"
#include "StorageChoice.h"

namespace {
// Every open connection is a descriptor: raise the soft limit as far as the hard one allows.
void RaiseDescriptorLimit(size_t wanted) {
    // Does nothing if the limit cannot be read or is already high enough. Otherwise the hard limit
    // caps the request: wanting 10064 with a hard limit of 4096 gives 4096, and the server starts
    // all the same.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(wanted));
    ::setrlimit(RLIMIT_NOFILE, &limit);
}
}  // namespace

// Returns 2 for bad options, 1 when starting fails or an exception gets here, and 0 after a normal
// stop.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<mwserver::ServerOptions> options = mwserver::ParseServerOptions(
        std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(
            stderr,
            "marrowick-server: %s\nusage: marrowick-server --port P --data DIR [--token-file F] [--config FILE]"
            " [--bundles DIR] [--build-number N] [--client-settings FILE] [--threads N] [--max-body BYTES]"
            " [--max-connections N] [--request-deadline-ms MS] [--idle-timeout-ms MS] [--requests-per-minute N]"
            " [--stored-bytes BYTES] [--tracking-retention-days D] [--allow-origin ORIGIN] [--test-hooks] "
            "[--log-requests]\n",
            error.c_str());
        return 2;
    }
    // SIGINT and SIGTERM stop the server from a thread of their own.
    sigset_t stopSignals;
    // Blocked before the storage or the server can start a thread, because new threads inherit the
    // mask. A thread without it could receive the signal and end the process before sigwait sees
    // it.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that closes its connection early then causes a failed write instead of ending the
    // server.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        // Comes before OpenStorage, which puts the SQLite file into this folder.
        std::filesystem::create_directories(options->backEnd.dataDir);
        // Declared before backEnd and server, so it is destroyed after them.
        const std::unique_ptr<mwserver::Storage> opened = mwserver::OpenStorage(options->storage,
                                                                                options->backEnd.dataDir);
        mwserver::Storage& storage = *opened;
        mwserver::BackEnd backEnd(options->backEnd, storage);
        // Leaves room for 64 descriptors beyond the connections: 1000 connections ask for 1064.
        RaiseDescriptorLimit(options->backEnd.http.maxConnections + 64);
        mwserver::HttpServer server(options->backEnd.http);
        backEnd.Install(server);
        const int port = server.Bind("127.0.0.1", options->port);
        if (port <= 0) {
            std::fprintf(stderr, "marrowick-server: cannot listen on 127.0.0.1:%d\n", options->port);
            return 1;
        }
        // Passes on the port that Bind returned, before BaseUrl() is read for the settings file.
        backEnd.SetPort(port);
        if (!options->clientSettings.empty() &&
            !mwserver::WriteClientSettings(options->clientSettings, backEnd.BaseUrl(), options->backEnd.token)) {
            std::fprintf(stderr, "marrowick-server: cannot write %s\n", options->clientSettings.c_str());
            return 1;
        }
        std::thread stopper([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        // Detached because it may still be waiting in sigwait when main leaves, and destroying a
        // joinable std::thread ends the process.
        stopper.detach();
        // The address it listens on, also when answers name a public one.
        std::printf("marrowick-server listening on http://127.0.0.1:%d/\n", port);
        // Output to a pipe is buffered, so without the flush a program waiting for this line might
        // not see it while the server runs.
        std::fflush(stdout);
        server.Run(options->threads);
        mwserver::LogLine("stopped");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marrowick-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
