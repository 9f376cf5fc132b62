#pragma once
// One throw-away PostgreSQL cluster for this test binary (scripts/pg-local.sh in a
// temporary folder), started on first use, a fresh database per test. A guard
// process stops it and removes the folder when the binary ends, even by a crash.
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace servertest {

class PgCluster {
public:
    // The shared cluster; Available() is false (with Why()) when it cannot start.
    static PgCluster& Shared() {
        static PgCluster cluster;
        return cluster;
    }
    bool Available() const { return !url_.empty(); }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& Dir() const { return dir_; }

    // libpq address of a new, empty database.
    std::string NewDatabase() {
        static std::atomic<int> next{0};
        const std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(next++);
        Admin("CREATE DATABASE " + name);
        return "host=" + dir_.string() + " port=5432 user=mw dbname=" + name;
    }
    // Runs one statement on the maintenance database; false when it failed.
    bool Admin(const std::string& sql, const std::string& database = "postgres") {
        PGconn* conn = PQconnectdb(("host=" + dir_.string() + " port=5432 user=mw dbname=" + database).c_str());
        PGresult* r = PQexec(conn, sql.c_str());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) std::fprintf(stderr, "PgCluster: %s: %s", sql.c_str(), PQerrorMessage(conn));
        PQclear(r);
        PQfinish(conn);
        return ok;
    }

private:
    PgCluster() {
        char pattern[] = "/tmp/mw-pg-XXXXXX";
        if (!::mkdtemp(pattern)) {
            why_ = "cannot make a temporary folder";
            return;
        }
        dir_ = pattern;
        const std::string script = std::string(MW_SOURCE_DIR) + "/scripts/pg-local.sh";
        // The guard: waits for this process to end (its pipe closes), then stops the cluster.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;  // no child but the guard may hold it
        const pid_t guard = ::fork();
        if (guard == 0) {
            ::close(fds[1]);
            ::setsid();
            char byte;
            while (::read(fds[0], &byte, 1) > 0) {
            }
            const std::string stop = "bash '" + script + "' stop '" + dir_.string() + "'; rm -rf '" + dir_.string() +
                                     "'";
            ::execl("/bin/sh", "sh", "-c", stop.c_str(), static_cast<char*>(nullptr));
            ::_exit(1);
        }
        ::close(fds[0]);
        guardPipe_ = fds[1];
        guard_ = guard;
        const std::string start = "bash '" + script + "' start '" + dir_.string() + "' --fast 2>&1";
        FILE* out = ::popen(start.c_str(), "r");
        std::string text;
        char buf[512];
        while (out && std::fgets(buf, sizeof buf, out)) text += buf;
        const int status = out ? ::pclose(out) : -1;
        if (status != 0) {
            why_ = WIFEXITED(status) && WEXITSTATUS(status) == 3
                       ? "PostgreSQL is not installed (apt-get install postgresql): " + text
                       : "PostgreSQL did not start: " + text;
            return;
        }
        url_ = "host=" + dir_.string() + " port=5432 user=mw dbname=postgres";
    }
    ~PgCluster() {
        if (guardPipe_ >= 0) ::close(guardPipe_);
        if (guard_ > 0) ::waitpid(guard_, nullptr, 0);
    }

    std::filesystem::path dir_;
    std::string url_;
    std::string why_;
    int guardPipe_ = -1;
    pid_t guard_ = -1;
};

}  // namespace servertest
