/*
 * Gives tests X connections and servers that stay steady while other tests run. Connections are
 * opened through one retrying function, which also supplies the connection a private server keeps
 * for itself. That server reports its display number through a pipe, and its constructor returns
 * once a connection stands or the attempt has failed. Mode switches on a shared server are
 * serialised by a file lock.
 */
#include "tests/support/x_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

Display* OpenDisplayRetrying(const char* name) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        Display* display = XOpenDisplay(name);
        if (display != nullptr) return display;
        usleep(20000);
    }
    return nullptr;
}

int KeyboardAutoRepeat(Display* display) {
    XKeyboardState state;
    XGetKeyboardControl(display, &state);
    return state.global_auto_repeat;
}

XDisplayKeeper::XDisplayKeeper(const char* name) : m_display(OpenDisplayRetrying(name)) {}

XDisplayKeeper::~XDisplayKeeper() {
    if (m_display != nullptr) XCloseDisplay(m_display);
}

ModeServerLock::ModeServerLock(const char* display) {
    std::string name = "/tmp/game-mode-display";
    // ":99" gives "/tmp/game-mode-display_99.lock". Replacing slashes keeps the file directly in
    // /tmp; processes exclude each other when they pass the same spelling.
    for (const char* c = display; c != nullptr && *c != '\0'; ++c)
        name += (*c == ':' || *c == '/') ? '_' : *c;
    name += ".lock";
    m_fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Blocks until the holder lets go. The kernel drops the lock when its holder dies, so the file
    // left behind blocks nobody.
    if (m_fd >= 0) flock(m_fd, LOCK_EX);
}

ModeServerLock::~ModeServerLock() {
    if (m_fd >= 0) close(m_fd);
}

ModeSize CurrentMode(Display* probe) {
    int dotClock = 0;
    XF86VidModeModeLine line = {};
    ModeSize size;
    if (XF86VidModeGetModeLine(probe, DefaultScreen(probe), &dotClock, &line)) {
        size.width = line.hdisplay;
        size.height = line.vdisplay;
    }
    if (line.c_private != nullptr) XFree(line.c_private);
    return size;
}

PrivateXServer::PrivateXServer(const std::vector<std::string>& extraArgs) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child inherits the write end under the same number, and -displayfd makes Xvfb write its
    // display number and a newline there.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                     "0",    "1280x1024x24", "-nolisten", "tcp"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Leaves the server's side as the writer, so its exit ends the read loop below instead of
    // running out the timeout.
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    char c = 0;
    // Xvfb is ready in a fraction of a second; the wait allows for a machine
    // loaded to an average of 50 and more (a missing Xvfb closes the pipe).
    while (m_pid > 0 && poll(&p, 1, 60000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) m_name = ":" + number;
    if (!m_name.empty()) m_keeper = OpenDisplayRetrying(m_name.c_str());
}

void PrivateXServer::Stop() {
    // The connection goes first: XCloseDisplay still talks to the server, and Xlib's default
    // handler exits the process when the connection is broken. The resets make a second Stop, as
    // from the destructor, do nothing.
    if (m_keeper != nullptr) XCloseDisplay(m_keeper);
    m_keeper = nullptr;
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}
