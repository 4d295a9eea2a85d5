/*
 * Forks a child, restricts it as the options ask, runs the body in it and turns its end into a
 * Result. The restrictions are applied in the child alone, so the parent keeps its user and its
 * system calls. The parent polls until the child ends or the deadline passes, then reaps it.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <cstddef>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool dropPrivileges() {
    if (::geteuid() != 0) {
        return true;
    }
    const passwd* user = ::getpwnam("nobody");
    if (!user) {
        return false;
    }
    const group* nogroup = ::getgrnam("nogroup");
    // Without a group named nogroup, the user's own primary group is taken.
    const gid_t gid = nogroup ? nogroup->gr_gid : user->pw_gid;
    // Groups first: once the user id is dropped, the group ids can no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 &&
           ::setresuid(user->pw_uid, user->pw_uid, user->pw_uid) == 0 && ::geteuid() != 0;
}

#if defined(__x86_64__)
constexpr unsigned OUR_ARCH = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned OUR_ARCH = AUDIT_ARCH_AARCH64;
#endif

// A seccomp filter answering EOPNOTSUPP to openat with the O_TMPFILE bit, and allowing
// everything else. The flags are the third argument; their low word holds the bit.
bool refuseUnnamedFiles() {
    // O_TMPFILE includes the O_DIRECTORY bit, and BPF_JSET matches on any common bit, so without
    // the mask plain directory opens would be refused too.
    const unsigned tmpfileBit = O_TMPFILE & ~O_DIRECTORY;
    // Jump counts are relative to the next instruction, so adding one means recounting: a call
    // other than openat skips 3, to the final allow. The architecture is checked first because
    // system call numbers differ between architectures.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, OUR_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, tmpfileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    // Without no_new_privs the kernel refuses a filter from an unprivileged process, which the
    // child may be by now.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        return false;
    }
    // Proof that the filter took: otherwise the test would pass without testing anything.
    const int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EOPNOTSUPP;
}

// A seccomp filter that ends the process at fsync and fdatasync and allows everything else.
bool killAtFileSync() {
    // Either call number leads to the kill: fsync skips over the fdatasync test, fdatasync falls
    // through. Unlike refuseUnnamedFiles, this one cannot try its filter out, since the trial
    // would end the child.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, OUR_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

} // namespace

bool ChildProcess::Result::exitedWith(int code) const {
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// A timed-out child was ended by SIGKILL, so without the timedOut check it would pass for one
// killed by that signal itself.
bool ChildProcess::Result::killedBy(int signal) const {
    return !timedOut && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

ChildProcess::Result ChildProcess::run(const std::function<int()>& body, const Options& options) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return {false, -1};
    }
    if (pid == 0) {
        // Privileges go first, while the child may still change its groups. The two filters can be
        // combined: the kernel runs both and obeys the stricter answer.
        if ((options.unprivileged && !dropPrivileges()) ||
            (options.withoutUnnamedFiles && !refuseUnnamedFiles()) ||
            (options.killedAtFileSync && !killAtFileSync())) {
            ::_exit(SETUP_FAILED);
        }
        ::_exit(body());
    }
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs, which leaves room to check the deadline.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return {false, status};
        }
        // An interrupted wait is just tried again on the next pass.
        if (done < 0 && errno != EINTR) {
            return {false, -1};
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // This wait blocks, but briefly after SIGKILL, and leaves no zombie behind.
            return {true, status};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
