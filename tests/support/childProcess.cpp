#include "childProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

}  // namespace

ChildResult runInChild(const std::function<void()>& body) {
    // Output goes to files rather than pipes so a chatty child can never block on a full pipe.
    char outName[] = "/tmp/childOutXXXXXX";
    char errName[] = "/tmp/childErrXXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // A child that ends by exit ends there, with exit's status, before the rest of the
        // process's teardown: in a copy of a process whose model threads run, the sanitizers'
        // leak check would wait for allocator locks that a thread absent from the copy held at
        // the fork, and static destructors could wait for those threads.
        on_exit([](int status, void*) {
            std::fflush(nullptr);
            _exit(status);
        }, nullptr);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    ChildResult result;
    result.exited = WIFEXITED(raw);
    result.status = result.exited ? WEXITSTATUS(raw) : WTERMSIG(raw);
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.out = readAll(outFd);
    result.err = readAll(errFd);
    close(outFd);
    close(errFd);
    unlink(outName);
    unlink(errName);
    return result;
}
