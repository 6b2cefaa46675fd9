// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the real program against a bare frameless window: from the
// launch to the first top-level window being shown, and to its first paint.
// Under the X server of DISPLAY the server is watched: the window's mapping,
// and the first damage the server records on it. With --probe there is no
// server to watch (offscreen): a library preloaded into each program reports
// its first window's expose and first paint from inside (startprobe.cpp).
// The two programs are started alternately, so a load on the machine weighs
// on both alike; each figure is printed as min / median / max and the
// medians' ratio. The memory after a letter and a voice is read once the
// voice has played through a PulseAudio server of the bench's own, into a
// null sink, as the sound tests play.
#include "support/pulseserver.h"

#include <QCoreApplication>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Start
{
    double mappedMs = 0;
    double paintedMs = 0;
    double peakMiB = 0;           // after the first paint
    double peakAfterSoundMiB = 0; // after a letter and its woman's voice, when asked
    bool voicePlayed = false;     // a stream of the program was seen on the sink
};

// The peak resident memory of a process, VmHWM, in MiB.
double peakMiB(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE *status = std::fopen(path.c_str(), "r");
    if (!status)
        return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atof(line + 6);
    std::fclose(status);
    return kib / 1024;
}

constexpr double timeoutMs = 10000;

std::vector<char *> argvOf(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    argv.reserve(command.size() + 1);
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    return argv;
}

void run(const std::vector<std::string> &command)
{
    std::vector<char *> argv = argvOf(command);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
    }
}

pid_t spawn(const std::vector<std::string> &command)
{
    std::vector<char *> argv = argvOf(command);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    return child;
}

void stop(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

void sleepMs(int ms)
{
    timespec t{ms / 1000, long(ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

// Whether the sound server of PULSE_SERVER has a stream playing.
bool streamPlays()
{
    FILE *listing = popen("pactl list short sink-inputs 2>/dev/null", "r");
    if (!listing)
        return false;
    char line[256];
    bool any = false;
    while (std::fgets(line, sizeof line, listing))
        any = any || line[0] != '\n';
    pclose(listing);
    return any;
}

// Waits up to five seconds for a stream to be there, or to be gone.
bool waitForStreams(bool there)
{
    const double from = nowMs();
    while (nowMs() - from < 5000) {
        if (streamPlays() == there)
            return true;
        sleepMs(20);
    }
    return false;
}

class Server
{
public:
    Server()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "bench_startup: no X server on DISPLAY\n");
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present) {
            std::fprintf(stderr, "bench_startup: the X server has no DAMAGE extension\n");
            std::exit(2);
        }
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Server() { xcb_disconnect(connection_); }

    // Runs the program until its first window is mapped and painted, or timeoutMs passes.
    std::optional<Start> start(const std::vector<std::string> &command, bool playsAVoice = false)
    {
        const double launched = nowMs();
        const pid_t child = spawn(command);
        Start result;
        bool mapped = false, painted = false;
        xcb_window_t shown = 0;
        std::vector<xcb_damage_damage_t> damages;
        const int fd = xcb_get_file_descriptor(connection_);
        while (!(mapped && painted) && nowMs() - launched < timeoutMs) {
            xcb_generic_event_t *event = xcb_poll_for_event(connection_);
            if (!event) {
                fd_set read;
                FD_ZERO(&read);
                FD_SET(fd, &read);
                timeval wait{0, 2000};
                select(fd + 1, &read, nullptr, nullptr, &wait);
                continue;
            }
            const double at = nowMs() - launched;
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, so that its first paint is seen.
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                const xcb_damage_damage_t damage = xcb_generate_id(connection_);
                xcb_damage_create(connection_, damage, created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection_);
                damages.push_back(damage);
            } else if (type == XCB_MAP_NOTIFY && !mapped) {
                mapped = true;
                result.mappedMs = at;
                shown = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            } else if (type == damageEvent_ && !painted) {
                painted = true;
                result.paintedMs = at;
            }
            free(event);
        }
        for (const xcb_damage_damage_t damage : damages)
            xcb_damage_destroy(connection_, damage);
        xcb_flush(connection_);
        if (mapped && painted) {
            sleepMs(300);
            result.peakMiB = peakMiB(child);
            if (playsAVoice)
                result.peakAfterSoundMiB = peakAfterAVoice(child, shown, result.voicePlayed);
        }
        stop(child);
        // Events of the ended program are not the next one's.
        while (xcb_generic_event_t *stale = xcb_poll_for_event(connection_))
            free(stale);
        if (!(mapped && painted))
            return std::nullopt;
        return result;
    }

private:
    // Clicks the disc of А, then the woman's face, as a learner would, and
    // waits for the voice's stream to come and go on the sound server.
    double peakAfterAVoice(pid_t child, xcb_window_t window, bool &played)
    {
        xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!geometry)
            return 0;
        const int left = geometry->x, top = geometry->y;
        free(geometry);
        const auto click = [&](int x, int y) {
            run({"xdotool", "mousemove", std::to_string(left + x), std::to_string(top + y), "click",
                 "1"});
        };
        click(27, 377);
        sleepMs(1500);
        click(92, 250);
        played = waitForStreams(true);
        if (played)
            waitForStreams(false);
        return peakMiB(child);
    }

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
};

// Starts each program with the probe preloaded, under the Qt platform of
// QT_QPA_PLATFORM (offscreen when unset); the probe writes the two times to a
// pipe once the first paint is done. Under an X server, another client must
// stay connected: a server whose last client leaves resets itself, and the
// next start waits for that.
class Probe
{
public:
    explicit Probe(const char *library)
    {
        setenv("LD_PRELOAD", library, 1);
        setenv("QT_QPA_PLATFORM", platform(), 1);
    }

    static const char *platform()
    {
        const char *name = std::getenv("QT_QPA_PLATFORM");
        return name && *name ? name : "offscreen";
    }

    std::optional<Start> start(const std::vector<std::string> &command)
    {
        int ends[2];
        if (pipe(ends) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        setenv("VELISK_STARTPROBE_FD", std::to_string(ends[1]).c_str(), 1);
        const double launched = nowMs();
        const pid_t child = spawn(command);
        close(ends[1]);
        std::string text;
        for (double left = timeoutMs; left > 0; left = timeoutMs - (nowMs() - launched)) {
            pollfd ready{ends[0], POLLIN, 0};
            if (poll(&ready, 1, int(left) + 1) <= 0)
                continue;
            char buffer[256];
            const ssize_t read = ::read(ends[0], buffer, sizeof buffer);
            if (read <= 0)
                break; // the probe has written all, or the program has ended
            text.append(buffer, std::size_t(read));
        }
        close(ends[0]);
        long long exposedNs = 0, paintedNs = 0;
        const bool painted =
            std::sscanf(text.c_str(), "exposed %lld painted %lld", &exposedNs, &paintedNs) == 2;
        if (!painted && text.rfind("error ", 0) == 0)
            std::fprintf(stderr, "bench_startup: %s: %s", command[0].c_str(), text.c_str() + 6);
        Start result;
        if (painted) {
            result.mappedMs = double(exposedNs) / 1e6 - launched;
            result.paintedMs = double(paintedNs) / 1e6 - launched;
            sleepMs(300);
            result.peakMiB = peakMiB(child);
        }
        stop(child);
        if (!painted)
            return std::nullopt;
        return result;
    }
};

struct Figures
{
    double min, median, max;
};

Figures figuresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void printHeader(const std::string &what, int runs)
{
    std::printf("%s, %d runs each, ms   velisk: min  median  max      bare: min  median  max   "
                "ratio\n",
                what.c_str(), runs);
}

void printRow(const char *what, const std::vector<double> &real, const std::vector<double> &bare)
{
    const Figures r = figuresOf(real), b = figuresOf(bare);
    std::printf("%-28s %7.1f %7.1f %7.1f   %7.1f %7.1f %7.1f   %5.2f x\n", what, r.min, r.median,
                r.max, b.min, b.median, b.max, r.median / b.median);
}

struct Series
{
    std::vector<double> shown, painted, peak;
};

// One start of each first, uncounted: it brings the files into the page cache.
template <class Launcher>
bool startAlternately(Launcher &launcher, const std::string &real, const std::string &bare,
                      int runs, Series &realSeries, Series &bareSeries)
{
    for (int i = -1; i < runs; ++i)
        for (const auto &[command, series] :
             {std::pair{&real, &realSeries}, std::pair{&bare, &bareSeries}}) {
            const std::optional<Start> start = launcher.start({*command});
            if (!start) {
                std::fprintf(stderr, "bench_startup: %s showed no window within %.0f s\n",
                             command->c_str(), timeoutMs / 1000);
                return false;
            }
            if (i < 0)
                continue;
            series->shown.push_back(start->mappedMs);
            series->painted.push_back(start->paintedMs);
            series->peak.push_back(start->peakMiB);
        }
    return true;
}

int underX(const std::string &real, const std::string &bare, int runs)
{
    // The programs' sound goes to a server of the bench's own, into nothing.
    PulseServer pulse;
    if (!pulse.isRunning()) {
        std::fprintf(stderr, "bench_startup: pulseaudio did not start\n");
        return 1;
    }
    setenv("PULSE_SERVER", qPrintable(pulse.address()), 1);
    Server server;
    std::printf("floor: a bare frameless Qt window (bench_bare_window), started alternately "
                "with Velisk in the same run\n"
                "measures: from the launch to the first window mapped and to its first damage "
                "seen by the X server; peak memory (VmHWM) after the first paint, and after a "
                "click on А and on the woman's voice once her voice has played through a null "
                "PulseAudio sink\n");
    Series realSeries, bareSeries;
    if (!startAlternately(server, real, bare, runs, realSeries, bareSeries))
        return 1;
    printHeader("start-up under X", runs);
    printRow("launch -> mapped", realSeries.shown, bareSeries.shown);
    printRow("launch -> first paint", realSeries.painted, bareSeries.painted);

    std::vector<double> realPeak, realPeakAfterSound, barePeak;
    int voices = 0;
    for (int i = 0; i < 3; ++i) {
        const auto realStart = server.start({real}, true);
        const auto bareStart = server.start({bare});
        if (!realStart || !bareStart) {
            std::fprintf(stderr, "bench_startup: a program showed no window within %.0f s\n",
                         timeoutMs / 1000);
            return 1;
        }
        realPeak.push_back(realStart->peakMiB);
        realPeakAfterSound.push_back(realStart->peakAfterSoundMiB);
        voices += realStart->voicePlayed;
        barePeak.push_back(bareStart->peakMiB);
    }
    std::printf("peak memory (VmHWM), MiB, 3 runs each\n");
    printRow("after start-up", realPeak, barePeak);
    printRow("after a letter and a voice", realPeakAfterSound, barePeak);
    std::printf("the voice played on the null sink in %d of 3 runs\n", voices);
    return voices == 3 ? 0 : 1;
}

int probed(const std::string &real, const std::string &bare, int runs)
{
    Probe probe(STARTPROBE);
    std::printf("floor: a bare frameless Qt window (bench_bare_window), started alternately "
                "with Velisk in the same run\n"
                "measures: from the launch to the first window's expose and to the end of its "
                "first paint, reported from inside each program by a preloaded probe; peak "
                "memory (VmHWM) after the first paint\n");
    Series realSeries, bareSeries;
    if (!startAlternately(probe, real, bare, runs, realSeries, bareSeries))
        return 1;
    const std::string platform = Probe::platform();
    printHeader("start-up " + (platform == "offscreen" ? platform : "under " + platform) +
                    ", probed",
                runs);
    printRow("launch -> exposed", realSeries.shown, bareSeries.shown);
    printRow("launch -> first paint", realSeries.painted, bareSeries.painted);
    std::printf("peak memory (VmHWM), MiB, %d runs each\n", runs);
    printRow("after start-up", realSeries.peak, bareSeries.peak);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // For the sound server's process; the programs are started without Qt.
    QCoreApplication application(argc, argv);
    const bool probe = argc > 1 && std::strcmp(argv[1], "--probe") == 0;
    const int first = probe ? 2 : 1;
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: bench_startup [--probe] VELISK BARE_WINDOW [RUNS]\n");
        return 2;
    }
    const int runs = argc > first + 2 ? std::max(3, std::atoi(argv[first + 2])) : 15;
    // A runtime directory of its own, so a Velisk already running for this
    // user is neither reached nor disturbed.
    char runtime[] = "/tmp/bench-startup-XXXXXX";
    if (!mkdtemp(runtime)) {
        std::perror("mkdtemp");
        return 2;
    }
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    const int result = probe ? probed(argv[first], argv[first + 1], runs)
                             : underX(argv[first], argv[first + 1], runs);
    std::filesystem::remove_all(runtime);
    return result;
}
