/*
 * Implements the helpers for running work as another user. InChild forks, the child changes
 * identity and runs the body, and its output goes back through a pipe. The parent reads that
 * output to end of file and then waits for the exit code. RootForAMoment switches the effective
 * ids between root and nobody inside such a child. OpenFolder makes a temporary folder others can
 * enter and deletes it afterwards.
 */
#include "support/another_user.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kodavi::testing {

namespace fs = std::filesystem;

bool AsRoot() { return ::geteuid() == 0; }

namespace {

// Runs `body` in a child process that `become`s the user of the checks first.
ChildRun InChild(const std::function<bool()>& become, const std::function<int(int)>& body) {
    int pipeFds[2];
    // If the pipe cannot be made, the caller gets the default ChildRun with exit code -1 and no
    // output.
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // A failed identity change exits with 125 and a message, so the test does not run the body
        // as the wrong user. _exit skips the atexit handlers and stdio flushing the child
        // inherited.
        if (!become()) {
            const char failed[] = "could not become nobody";
            [[maybe_unused]] auto n = ::write(pipeFds[1], failed, sizeof failed - 1);
            ::_exit(125);
        }
        ::_exit(body(pipeFds[1]));
    }
    ::close(pipeFds[1]);
    ChildRun run;
    char buffer[4096];
    // End of file comes only once every write end is closed: the parent's own, closed just above,
    // and the child's, closed when it exits. EINTR retries, and any other read error stops
    // reading.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Loops over partial writes. It returns 1 on a failed write so that, used as the body, the child's
// exit code shows the failure.
int WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return 1;
        done += static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

ChildRun AsTheUser(const std::function<int(int)>& body) {
    return InChild(
        [] {
            // When not root the child keeps the current user. As root, the groups and gid are
            // dropped before the uid, because once the uid is nobody they can no longer be
            // changed.
            return !AsRoot() || (::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 &&
                                 ::geteuid() == kNobody);
        },
        body);
}

std::string InProcessAsTheUser(const std::function<std::string()>& work) {
    const ChildRun run = AsTheUser([&](int fd) { return WriteAll(fd, work()); });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
}

std::string AsTheUserWithRootAtHand(const std::function<std::string()>& work) {
    EXPECT_TRUE(AsRoot());
    // Nobody in every id but the saved ones, which keep root within reach.
    const ChildRun run = InChild(
        [] {
            // Only the real and effective ids become nobody. The saved ids stay 0, which lets
            // RootForAMoment's seteuid(0) succeed later.
            return ::setgroups(0, nullptr) == 0 && ::setresgid(kNoGroup, kNoGroup, 0) == 0 &&
                   ::setresuid(kNobody, kNobody, 0) == 0 && ::geteuid() == kNobody;
        },
        [&](int fd) { return WriteAll(fd, work()); });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
}

RootForAMoment::RootForAMoment() {
    // The uid is raised first because changing the gid needs root, and the destructor lowers the
    // gid before the uid for the same reason. Failure ends the child with 124.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) ::_exit(124);
}

RootForAMoment::~RootForAMoment() {
    if (::setegid(kNoGroup) != 0 || ::seteuid(kNobody) != 0) ::_exit(124);
}

OpenFolder::OpenFolder() {
    std::string name = "/tmp/kodavi-escritura-XXXXXX";
    // mkdtemp fills in the Xs in place and creates the folder with mode 0700, so the chmod opens
    // it for other users.
    if (::mkdtemp(name.data())) path = name;
    ::chmod(path.c_str(), 0755);
}

OpenFolder::~OpenFolder() {
    std::error_code ec;
    // Folders made unwritable for the check are opened again first.
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
    fs::remove_all(path, ec);
}

void GiveToTheUser(const fs::path& path, mode_t mode) {
    // Only root can change the owner, so otherwise only the mode is set.
    if (AsRoot()) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0) << path;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

}  // namespace kodavi::testing
