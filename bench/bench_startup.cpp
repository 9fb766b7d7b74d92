// Start-up of the whole program on an X display against two floors: the
// fair floor, a bare widget of the window's size painting the window's
// texts in its fonts (every Japanese window pays for the font configuration
// and the fonts before its first frame), and a bare Qt window of the same
// size. Each is timed from starting the process to its first painted frame
// (the first damage to the screen inside its window once it is mapped), and
// its resident memory is read once the window is up. The three are started
// in turn on a private Xvfb, so that all meet the same machine, and each
// ratio is the median of the ratios of one round.
//
//   bench_startup [RUNS]   report the medians of RUNS rounds (15)
//
// Without Xvfb it says so and ends without figures.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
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

constexpr auto FrameTimeout = std::chrono::seconds(20);
constexpr auto Settle = std::chrono::milliseconds(300);  // the window is up by then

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

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// Watches the display for top-level windows being mapped and for anything
// drawn on the screen.
class FrameWatch {
public:
    explicit FrameWatch(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("cannot connect to " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || !damage->present) throw std::runtime_error("the display has no DAMAGE extension");
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        // Every drawing on the screen, whichever window it goes to.
        xcb_damage_create(connection_, xcb_generate_id(connection_), root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
    }
    ~FrameWatch() { xcb_disconnect(connection_); }

    // Forgets what happened so far: the last program's window going away.
    void Drain()
    {
        Sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // Waits for the next top-level window that is not a popup to be mapped,
    // then for the first drawing inside it; false at the deadline.
    bool WaitForFirstFrame(Clock::time_point deadline)
    {
        xcb_window_t mapped = XCB_NONE;
        xcb_rectangle_t area{};
        for (;;) {
            while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
                const Event event(raw, &std::free);
                const uint8_t type = event->response_type & 0x7f;
                if (mapped == XCB_NONE && type == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(raw);
                    if (map->event != root_ || map->override_redirect) continue;
                    mapped = map->window;
                    area = Geometry(mapped);
                } else if (mapped != XCB_NONE && type == damageNotify_) {
                    const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(raw);
                    if (Overlap(damage->area, area)) return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }

private:
    // A round trip: every event the server sent before is in the queue.
    void Sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_rectangle_t Geometry(xcb_window_t window)
    {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &std::free);
        if (!reply) return {};
        return {reply->x, reply->y, reply->width, reply->height};
    }

    static bool Overlap(const xcb_rectangle_t& a, const xcb_rectangle_t& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    uint8_t damageNotify_ = 0;
};

double ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Start {
    double FrameMs = 0;
    double RssMiB = 0;
};

Start StartOnce(const std::string& program, const Xvfb& x, FrameWatch& watch)
{
    watch.Drain();
    const auto begin = Clock::now();
    const pid_t pid = Spawn({program}, x.Display());
    const bool painted = watch.WaitForFirstFrame(begin + FrameTimeout);
    const std::chrono::duration<double, std::milli> took = Clock::now() - begin;
    if (!painted) {
        Stop(pid);
        throw std::runtime_error(program + " painted no window");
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

// One program's figures, one per round.
struct Figures {
    std::vector<double> FrameMs, RssMiB;
};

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
        FrameWatch watch(x.Display());
        const std::array<std::string, 3> programs = {MABRIN_PROGRAM, MABRIN_FAIR_WINDOW, MABRIN_BARE_WINDOW};
        for (const std::string& program : programs) StartOnce(program, x, watch);  // warm-up: the page cache
        std::array<Figures, 3> figures;
        for (int i = 0; i < runs; ++i) {
            // A different one goes first in each round, so that none always follows another.
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t which = (k + static_cast<std::size_t>(i)) % programs.size();
                const Start s = StartOnce(programs[which], x, watch);
                figures[which].FrameMs.push_back(s.FrameMs);
                figures[which].RssMiB.push_back(s.RssMiB);
            }
        }
        const auto ratio = [&](const std::vector<double> Figures::*measure, std::size_t floor) {
            std::vector<double> ratios;
            ratios.reserve(runs);
            for (int i = 0; i < runs; ++i) ratios.push_back((figures[0].*measure)[i] / (figures[floor].*measure)[i]);
            return Median(ratios);
        };
        std::printf("start-up on Xvfb, %d rounds of the three in turn, medians\n", runs);
        std::printf("%-28s %10s %14s %14s %12s %12s\n", "", "program", "fair floor", "bare window", "/ fair", "/ bare");
        std::printf("%-28s %7.1f ms %11.1f ms %11.1f ms %10.2f x %10.2f x   (goal: at most 1.05 x the fair floor)\n",
                    "time to the first frame", Median(figures[0].FrameMs), Median(figures[1].FrameMs),
                    Median(figures[2].FrameMs), ratio(&Figures::FrameMs, 1), ratio(&Figures::FrameMs, 2));
        std::printf("%-28s %6.1f MiB %10.1f MiB %10.1f MiB %10.2f x %10.2f x   (goal: at most 1.08 x the fair floor)\n",
                    "resident memory", Median(figures[0].RssMiB), Median(figures[1].RssMiB), Median(figures[2].RssMiB),
                    ratio(&Figures::RssMiB, 1), ratio(&Figures::RssMiB, 2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start-up: %s\n", e.what());
        return 1;
    }
    return 0;
}
