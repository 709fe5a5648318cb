// What each broken or hostile file costs the open-image command: the time of
// its command (and of the whole child: window, good picture, case)
// and peak resident memory, each case opened in a fresh child process after
// a good picture, as the user would.
//
//   cmake --build <build> -j2 --target bad_files_bench
//   <build>/bench/bad_files_bench
//
// Every child builds the window, opens a 50 x 40 picture, then the case; its
// peak resident size (ru_maxrss from wait4) is printed beside the same run
// without the case (the baseline line), so the difference is what the case
// cost. Under the sanitizers the absolute sizes include their shadow memory,
// the differences hardly. A child stuck for a minute is killed and shown as
// such. Besides the bad-file corpus of the tests, a tiny file declaring a
// 20000 x 20000 frame shows what a header may make the program allocate and
// decode when memory allows it, and a sparse 2 GiB file what loading a large
// file costs before anything is known of it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_desktop.h"
#include "support/bad_files.h"
#include "support/jpeg_writer.h"
#include "ui/form/unit1.h"

namespace {

using namespace tolvara;
using testing::BadFileCase;
using testing::BadFileKind;
using testing::BadFileOutcome;

constexpr int kChildSeconds = 60;

// Runs in the child: the window, the good picture, then the case. The exit
// code says whether an error was reported (1) or the picture opened (0).
// The time of the case's command alone goes back through `timeOut`.
[[noreturn]] void openInChild(const std::string& good, const std::optional<std::string>& bad, bool deleteOnChoosing, int timeOut) {
    ::alarm(kChildSeconds);
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 form(session, desktop);
    std::vector<std::string> errors;
    desktop.report = [&](const std::string& m) { errors.push_back(m); };
    std::string chosen = good;
    desktop.answer(form.OpenPictureDialog1, [&](const std::string&) -> std::optional<std::string> {
        if (deleteOnChoosing && chosen != good) ::unlink(chosen.c_str());
        return chosen;
    });
    form.userActivate();
    form.Button1.userClick();
    if (!errors.empty()) std::_Exit(3);
    double seconds = 0;
    if (bad) {
        chosen = *bad;
        const auto start = std::chrono::steady_clock::now();
        form.Button1.userClick();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (::write(timeOut, &seconds, sizeof seconds) != sizeof seconds) std::_Exit(4);
    std::_Exit(errors.empty() ? 0 : 1);
}

struct Run {
    double seconds = 0;       // the whole child
    double caseSeconds = -1;  // the case's command alone; -1 when the child did not say
    long peakKib = 0;
    std::string end;
};

Run measure(const std::string& good, const std::optional<std::string>& bad, bool deleteOnChoosing) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::fflush(stdout);  // or the child would inherit, and print, what is buffered
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) openInChild(good, bad, deleteOnChoosing, pipeEnds[1]);
    ::close(pipeEnds[1]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKib = usage.ru_maxrss;
    double caseSeconds = 0;
    if (::read(pipeEnds[0], &caseSeconds, sizeof caseSeconds) == sizeof caseSeconds) run.caseSeconds = caseSeconds;
    ::close(pipeEnds[0]);
    if (WIFEXITED(status))
        run.end = WEXITSTATUS(status) == 0 ? "opened" : WEXITSTATUS(status) == 1 ? "error" : "good picture failed";
    else
        run.end = WTERMSIG(status) == SIGALRM ? "KILLED: stuck" : "CRASHED: signal " + std::to_string(WTERMSIG(status));
    return run;
}

void print(const std::string& name, const Run& run, long baselineKib) {
    std::printf("%-24s %-14s %9.1f %9.1f %10.1f %+10.1f\n", name.c_str(), run.end.c_str(), run.caseSeconds * 1000,
                run.seconds * 1000, run.peakKib / 1024.0, (run.peakKib - baselineKib) / 1024.0);
}

}  // namespace

int main() {
    testing::TempDir dir;
    const std::string good = dir.file("good.jpg");
    testing::JpegRecipe recipe;
    recipe.width = 50;
    recipe.height = 40;
    testing::writeFile(good, testing::makeJpeg(recipe));

    std::vector<BadFileCase> cases = testing::badFileCases();
    BadFileCase big;
    big.name = "tiny-20000x20000.jpg";
    big.bytes = testing::declaringSize(testing::makeJpeg(recipe), 20000, 20000);
    cases.push_back(big);

    std::printf("%-24s %-14s %9s %9s %10s %10s\n", "case", "end", "case ms", "child ms", "peak MiB", "vs base");
    long baselineKib = 0;
    {
        // The best of three: the baseline is the floor every case is compared to.
        Run best;
        for (int i = 0; i < 3; ++i) {
            const Run run = measure(good, std::nullopt, false);
            if (i == 0 || run.peakKib < best.peakKib) best = run;
        }
        baselineKib = best.peakKib;
        print("(baseline: good only)", best, baselineKib);
    }
    int failures = 0;
    for (const BadFileCase& c : cases) {
        const std::string path = dir.file(c.name);
        testing::createBadFile(c, path);
        const Run run = measure(good, path, c.kind == BadFileKind::Deleted);
        print(c.name, run, baselineKib);
        if (run.end != "opened" && run.end != "error") ++failures;
    }
    {
        // A 2 GiB file of nothing (sparse: no disk used): refused from its
        // first bytes, before any more of it is read.
        const std::string path = dir.file("sparse-2GiB.jpg");
        testing::writeFile(path, {});
        if (::truncate(path.c_str(), 2ll << 30) != 0) std::perror("truncate");
        const Run run = measure(good, path, false);
        print("sparse-2GiB.jpg", run, baselineKib);
        if (run.end != "opened" && run.end != "error") ++failures;
        ::unlink(path.c_str());
    }
    return failures == 0 ? 0 : 1;
}
