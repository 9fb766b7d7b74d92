// Start-up of the whole program on an X display against a bare Qt window of
// the same size: the time from starting the process to its window being
// mapped, and the resident memory once the window is up. The two are
// started in turn on a private Xvfb, so that both meet the same machine.
//
//   bench_startup [RUNS]   report the medians of RUNS starts of each (15)
//
// Without Xvfb it says so and ends without figures.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto MapTimeout = std::chrono::seconds(20);
constexpr auto Settle = std::chrono::milliseconds(300);  // the first paint is done by then

[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs argv with its output thrown away; an empty display keeps DISPLAY as it is.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display)
{
    const pid_t pid = ::fork();
    if (pid < 0) Fail("fork");
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

void Stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// A private X server on the first free display, gone with the object.
class Xvfb {
public:
    Xvfb()
    {
        int fds[2];
        if (::pipe(fds) != 0) Fail("pipe");
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                     "");
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        display_ = ":" + number;
    }
    ~Xvfb() { Stop(pid_); }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Watches the display for top-level windows being mapped.
class MapWatch {
public:
    explicit MapWatch(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatch() { xcb_disconnect(connection_); }

    // Waits for the next top-level window that is not a popup to be mapped.
    bool WaitForMap(Clock::time_point deadline)
    {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
                if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == root_ && !map->override_redirect) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

double ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Start {
    double mapMs = 0;
    double rssMiB = 0;
};

Start StartOnce(const std::string& program, const Xvfb& x, MapWatch& watch)
{
    const auto begin = Clock::now();
    const pid_t pid = Spawn({program}, x.Display());
    const bool mapped = watch.WaitForMap(begin + MapTimeout);
    const std::chrono::duration<double, std::milli> took = Clock::now() - begin;
    if (!mapped) {
        Stop(pid);
        throw std::runtime_error(program + " showed no window");
    }
    std::this_thread::sleep_for(Settle);
    const Start s{took.count(), ResidentMiB(pid)};
    Stop(pid);
    return s;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!OnPath("Xvfb")) {
        std::printf("start-up: skipped, Xvfb is not installed\n");
        return 0;
    }
    try {
        const Xvfb x;
        MapWatch watch(x.Display());
        const std::string program = MABRIN_PROGRAM, bare = MABRIN_BARE_WINDOW;
        StartOnce(program, x, watch);  // warm-up: libraries and fonts in the page cache
        StartOnce(bare, x, watch);
        std::vector<double> programMs, bareMs, timeRatio, programRss, bareRss, rssRatio;
        for (int i = 0; i < runs; ++i) {
            // Alternate which goes first, so that neither always follows the other.
            const bool programFirst = i % 2 == 0;
            const Start first = StartOnce(programFirst ? program : bare, x, watch);
            const Start second = StartOnce(programFirst ? bare : program, x, watch);
            const Start& p = programFirst ? first : second;
            const Start& b = programFirst ? second : first;
            programMs.push_back(p.mapMs);
            bareMs.push_back(b.mapMs);
            timeRatio.push_back(p.mapMs / b.mapMs);
            programRss.push_back(p.rssMiB);
            bareRss.push_back(b.rssMiB);
            rssRatio.push_back(p.rssMiB / b.rssMiB);
        }
        std::printf("start-up on Xvfb, %d starts of each in turn, medians\n", runs);
        std::printf(
            "  time to the mapped window  program %6.1f ms   bare Qt window %6.1f ms   ratio %.2f x (goal: at most "
            "1.15 x)\n",
            Median(programMs), Median(bareMs), Median(timeRatio));
        std::printf(
            "  resident memory            program %6.1f MiB  bare Qt window %6.1f MiB  ratio %.2f x (goal: at most "
            "1.25 x)\n",
            Median(programRss), Median(bareRss), Median(rssRatio));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start-up: %s\n", e.what());
        return 1;
    }
    return 0;
}
