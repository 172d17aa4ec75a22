// The main window over big folders: opening, re-listing, the date and name
// passes of "Go !" and "Selected Files" over many selection ranges, each
// beside a reference measured in the same run, with their ratio.
//
//   bench_big_folder [file-count ...]      (default 10000 200000 1000000)
//
// For each count it makes a temporary folder of that many empty files with
// 17-byte names, opens the real window on the offscreen platform in it and
// prints CPU seconds (user + system) of the program and of the reference:
//   open, re-list        `LC_ALL=C ls -1` on the same folder (child CPU,
//                        started without a fork of this process); the
//                        open also less the CPU of a window over an empty
//                        folder, which every open pays whatever the folder;
//                        opens and their `ls` five times each up to 200,000
//                        files, once beyond; medians. Beside them, one bare
//                        readdir loop: the kernel's share of each of the
//                        open's two reads
//   date passes          a bare O_PATH + fstat + utimensat loop over the same
//                        files: regular files with a write bit only; each
//                        date pass and its loop taken in turns, five times
//                        each up to 200,000 files, once beyond; medians.
//                        The files share one time, as a run leaves them;
//                        one "Add" row gives each file a time of its own
//                        first (untimed)
//   the run's record     the absolute and "Add" passes over files that each
//                        have a time of their own (set untimed before every
//                        pass, so every file is recorded), with the record
//                        off and on, beside the same bare loop; then the
//                        record's bytes per file
//   name pass            a bare renameat2(RENAME_NOREPLACE) loop making the
//                        same renames, taken in turns like the date passes;
//                        the names go back, untimed, after every pass;
//                        each paired row also gives the lowest and highest
//                        ratio of its single rounds
// and, without a reference, the CPU of a Ctrl+A, a scroll to the end with its
// repaint and a Shift-click that selects every row.
// The run's figures include its closing re-list. Memory is counted by an
// allocator wrapped around the C library's, so the peak inside a re-list is
// seen; bytes per row are the window's live heap (everything it allocated
// since before it was made, less what it holds over an empty folder)
// divided by the rows. A first window over an empty folder pays Qt's
// once-per-process costs before anything is timed.
//
// The figures are the process's own CPU; run it in the C locale to compare
// with `ls` in its own rule, or in another to see the collation's cost.

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTest>

#include "app/MonthCalendar.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "app/StampwellApplication.h"
#include "app/TForm1.h"
#include "dates/TDate.h"
#include "navigation/FileListBox.h"
#include "navigation/UiGuard.h"
#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderStream.h"
#include "platform/LinuxPlatform.h"

#include "BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

// ---- a counting allocator over the C library's ---------------------------

extern "C" {
void* __libc_malloc(std::size_t);
void __libc_free(void*);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void counted(void* p, long long sign)
{
    if (!p)
        return;
    const long long now = liveBytes.fetch_add(sign * static_cast<long long>(malloc_usable_size(p)))
        + sign * static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now))
        ;
}

}  // namespace

extern "C" {

void* malloc(std::size_t n)
{
    void* p = __libc_malloc(n);
    counted(p, 1);
    return p;
}

void free(void* p)
{
    counted(p, -1);
    __libc_free(p);
}

void* calloc(std::size_t n, std::size_t m)
{
    void* p = __libc_calloc(n, m);
    counted(p, 1);
    return p;
}

void* realloc(void* old, std::size_t n)
{
    const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) {
        liveBytes.fetch_sub(before);
        counted(p, 1);
    }
    return p;
}

void* memalign(std::size_t alignment, std::size_t n)
{
    void* p = __libc_memalign(alignment, n);
    counted(p, 1);
    return p;
}

void* aligned_alloc(std::size_t alignment, std::size_t n)
{
    return memalign(alignment, n);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t n)
{
    void* p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t n)
{
    return memalign(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), n);
}

}  // extern "C"

// ---- the measurements -------------------------------------------------------

using namespace stampwell;

namespace {

// CPU of `LC_ALL=C ls -1 folder`, output to /dev/null. Started by
// posix_spawn, which shares the memory until the exec: a fork would mark
// every page of this process copy-on-write, and the program's next pass
// would pay for ls in page faults.
double lsCpu(const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0
        || posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) != 0)
        bench::fail("spawn");
    std::vector<std::string> environment{"LC_ALL=C"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0)
            environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char ls[] = "ls";
    char one[] = "-1";
    std::string path = folder;
    char* argv[] = {ls, one, path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ls", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        bench::fail("spawn");
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        bench::fail("ls");
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the folder's entries and nothing more.
void bareRead(const std::string& folder)
{
    const FolderStream d(::opendir(folder.c_str()));
    if (!d)
        bench::fail("opendir");
    long entries = 0;
    while (::readdir(d.get()) != nullptr)
        ++entries;
    if (entries < 2)
        bench::fail("readdir");
}

std::string fileName(long i, bool upper)
{
    // 17 bytes, in no order the directory or the sort would favour.
    const unsigned long mixed = (static_cast<unsigned long>(i) * 2654435761UL) & 0xffffffUL;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, upper ? "P%06lX%06ld.JPG" : "p%06lx%06ld.jpg", mixed, i);
    return buffer;
}

void makeFiles(const std::string& folder, long count)
{
    const FileDescriptor dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (long i = 0; i < count; ++i) {
        const FileDescriptor fd(
            ::openat(dir.get(), fileName(i, false).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644));
        if (!fd)
            bench::fail("create");
    }
}

void removeFolder(const std::string& folder)
{
    {
        const FolderStream d(::opendir(folder.c_str()));
        if (!d)
            return;
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(d.get()))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        for (const std::string& name : names)
            (void)::unlinkat(::dirfd(d.get()), name.c_str(), 0);
    }
    (void)::rmdir(folder.c_str());
}

// The date loops with the program's rules: regular files with a write bit
// only, never a FIFO opened, the check and the write on the same file.
void bareDates(const std::vector<std::string>& names, bool add, std::int64_t value)
{
    for (const std::string& name : names) {
        const FileDescriptor fd(::openat(AT_FDCWD, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!fd)
            continue;
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222)) {
            timespec times[2] = {{0, UTIME_OMIT}, {add ? st.st_mtim.tv_sec + value : value, 0}};
            (void)::utimensat(fd.get(), "", times, AT_EMPTY_PATH);
        }
    }
}

// Gives every file a last-write time of its own, ten minutes apart, so that
// no two files of a pass share a local-time conversion.
void spreadDates(const std::vector<std::string>& names)
{
    std::int64_t seconds = 1300000000;
    for (const std::string& name : names) {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
        (void)::utimensat(AT_FDCWD, name.c_str(), times, 0);
        seconds += 613;
    }
}

double cpuOf(const std::function<void()>& work)
{
    const double t = bench::processCpuSeconds();
    work();
    return bench::processCpuSeconds() - t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A pass of the program and its reference, taken in turns: reference,
// program, reference, ... rounds times, and the median of each. Whichever
// pass comes second over the same files finds their inodes already in the
// file system's running journal, so neither side may always go first.
// `prepare` runs before each program pass and `restore` after every pass
// of either side, both untimed.
struct Paired {
    double program;
    double reference;
    // Each program pass beside the mean of the references taken just
    // before and just after it: the lowest and highest of those ratios
    // show how far this machine's noise reaches.
    double lowestRatio;
    double highestRatio;
};

Paired paired(int rounds, const std::function<void()>& program, const std::function<void()>& reference,
              const std::function<void()>& prepare = {}, const std::function<void()>& restore = {})
{
    const auto timed = [&restore](const std::function<void()>& pass) {
        const double cpu = cpuOf(pass);
        if (restore)
            restore();
        return cpu;
    };
    std::vector<double> p;
    std::vector<double> r{timed(reference)};
    for (int i = 0; i < rounds; ++i) {
        if (prepare)
            prepare();
        p.push_back(timed(program));
        r.push_back(timed(reference));
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < p.size(); ++i)
        ratios.push_back(p[i] / ((r[i] + r[i + 1]) / 2));
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    return {median(p), median(r), *lowest, *highest};
}

void bareRenames(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    for (std::size_t i = 0; i < from.size(); ++i)
        ::renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(), RENAME_NOREPLACE);
}

// The Linux platform with the run's record that can be turned off: no
// record file can then be made, and the passes go on without one.
class BenchPlatform : public LinuxPlatform {
public:
    using LinuxPlatform::LinuxPlatform;
    bool recordOff = false;
    [[nodiscard]] int createRecord(std::unique_ptr<RunRecordFile>& out) override
    {
        return recordOff ? syserr::AccessDenied : LinuxPlatform::createRecord(out);
    }
};

void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void row(const char* what, double program, double reference, const char* referenceName, const char* note = "")
{
    std::printf("  %-34s %9.3f s  %-28s %9.3f s  %6.2fx%s\n", what, program, referenceName, reference,
                reference > 0 ? program / reference : 0.0, note);
    std::fflush(stdout);
}

void row(const char* what, const Paired& pass, const char* referenceName)
{
    char spread[48];
    std::snprintf(spread, sizeof spread, "  (rounds %.2f-%.2fx)", pass.lowestRatio, pass.highestRatio);
    row(what, pass.program, pass.reference, referenceName, spread);
}

std::vector<std::string> listedNames(const FileListBox& list, bool selectedOnly)
{
    std::vector<std::string> out;
    std::vector<bool> selected(static_cast<std::size_t>(list.count()), !selectedOnly);
    for (const auto& [first, last] : list.selectedRanges())
        for (int i = first; i <= last; ++i)
            selected[static_cast<std::size_t>(i)] = true;
    for (int i = 0; i < list.count(); ++i)
        if (selected[static_cast<std::size_t>(i)])
            out.push_back(list.name(i));
    return out;
}

// The heap a window holds over an empty folder: its own, not its rows'.
long long windowHeap = 0;
// The CPU of opening a window over an empty folder: what the window costs
// whatever folder it opens.
double windowCpu = 0;

// A first window over an empty folder: what Qt does once per process (fonts,
// style, platform plugin) is not counted in the first size's open; its
// heap is the window's own, taken off the bytes per row.
void warmUp()
{
    const std::string folder = bench::makeTempFolder("stampwell-empty-");
    std::vector<double> cpu;
    for (int round = 0; round < 6; ++round) {
        const long long before = liveBytes.load();
        LinuxPlatform::Config config;
        config.startFolder = folder;
        LinuxPlatform platform(config);
        const double t = bench::processCpuSeconds();
        auto form = std::make_unique<TForm1>(platform);
        form->show();
        form->activateWindow();
        settle();
        if (round == 0)
            continue;  // Qt's once-per-process costs
        cpu.push_back(bench::processCpuSeconds() - t);
        windowHeap = liveBytes.load() - before;
    }
    windowCpu = median(cpu);
    std::printf("window over an empty folder: open %.3f s (median of %zu), heap %lld B (taken off the bytes per row)\n",
                windowCpu, cpu.size(), windowHeap);
    if (::chdir("/") != 0)
        std::perror("chdir /");
    ::rmdir(folder.c_str());
}

void benchSize(long count)
{
    const std::string folder = bench::makeTempFolder("stampwell-big-");
    makeFiles(folder, count);
    std::printf("%ld files of 17 bytes' names in %s\n", count, folder.c_str());
    lsCpu(folder);  // the same warm caches for both sides

    const long long heapBefore = liveBytes.load();
    LinuxPlatform::Config config;
    config.startFolder = folder;
    auto platform = std::make_unique<BenchPlatform>(config);

    // The open: the window is made, shown and activated; the folder list,
    // the file list's first read and FormActivate's update all run. Up to
    // 200,000 files it is taken five times, each beside an `ls`, and the
    // medians compared: at 10,000 files both take a few milliseconds.
    const int opens = count <= 200000 ? 5 : 1;
    std::vector<double> openCpu;
    std::vector<double> lsCpus;
    std::unique_ptr<TForm1> form;
    long long afterOpen = 0;
    for (int i = 0; i < opens; ++i) {
        form.reset();
        const double t0 = bench::processCpuSeconds();
        form = std::make_unique<TForm1>(*platform);
        form->show();
        form->activateWindow();
        settle();
        openCpu.push_back(bench::processCpuSeconds() - t0);
        afterOpen = liveBytes.load() - heapBefore - windowHeap;
        lsCpus.push_back(lsCpu(folder));
    }
    const double open = median(openCpu);
    const double ls = median(lsCpus);
    FileListBox& list = *form->FileListBox1;
    if (list.count() != count) {
        std::fprintf(stderr, "bench_big_folder: the list shows %d rows, not %ld\n", list.count(), count);
        std::exit(1);
    }
    row("open (the window and its passes)", open, ls, "LC_ALL=C ls -1");
    // The folder's share: the same less a window over an empty folder.
    row("open, the folder's passes", open - windowCpu, ls, "LC_ALL=C ls -1");
    // What the kernel alone asks for one read of the folder's entries: the
    // open reads it twice (the window's first read, FormActivate's update).
    std::vector<double> reads;
    for (int i = 0; i < opens; ++i)
        reads.push_back(cpuOf([&folder] { bareRead(folder); }));
    row("one bare readdir loop", median(reads), ls, "LC_ALL=C ls -1");

    // A re-list, and the memory at its peak.
    peakBytes.store(liveBytes.load());
    double t = bench::processCpuSeconds();
    list.updateList();
    const double relist = bench::processCpuSeconds() - t;
    const long long peak = peakBytes.load() - heapBefore - windowHeap;
    row("re-list (update)", relist, lsCpu(folder), "LC_ALL=C ls -1");

    // The list in the user's hands: Ctrl+A, a Shift-click over every row,
    // a drag of the scroll bar to the end and the repaint there.
    {
        list.setFocus();
        t = bench::processCpuSeconds();
        QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
        const double selectAll = bench::processCpuSeconds() - t;
        list.clearSelection();
        const QRect first = list.visualRect(list.model()->index(0, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        t = bench::processCpuSeconds();
        list.scrollToBottom();
        QApplication::processEvents();
        (void)list.viewport()->grab();
        const double scroll = bench::processCpuSeconds() - t;
        const QRect last = list.visualRect(list.model()->index(static_cast<int>(count) - 1, 0));
        t = bench::processCpuSeconds();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, last.center());
        const double shiftClick = bench::processCpuSeconds() - t;
        const bool all = list.isSelected(0) && list.isSelected(static_cast<int>(count) / 2)
            && list.isSelected(static_cast<int>(count) - 1);
        std::printf("  %-34s Ctrl+A %.4f s, scroll to the end and paint %.4f s, Shift-click range %.4f s%s\n",
                    "the list in hand", selectAll, scroll, shiftClick, all ? "" : " (range not selected!)");

        list.clearSelection();
    }

    std::vector<std::string> names = listedNames(list, false);
    form->RG_FNameChange->setItemIndex(0);

    // Date pass, absolute mode, "All Files".
    form->CB_AddDate->setChecked(false);
    form->MonthCalendar1->setDateValue(encodeDate(2021, 6, 1));
    form->SE_Hours->setValue(10);
    form->SE_Minutes->setValue(15);
    form->SE_Seconds->setValue(6);
    form->Files_All->setChecked(true);
    const int rounds = count <= 200000 ? 5 : 1;
    const auto go = [&form] { form->ChangeFileAttr_goClick(); };
    Paired pass = paired(rounds, go, [&] { bareDates(names, false, 1622542506); });
    row("date pass, absolute, All Files", pass, "O_PATH+fstat+utimensat");

    // Date pass, "Add" mode.
    form->CB_AddDate->setChecked(true);
    form->SE_DaysToAdd->setValue(1);
    form->SE_Hours->setValue(0);
    form->SE_Minutes->setValue(0);
    form->SE_Seconds->setValue(2);
    pass = paired(rounds, go, [&] { bareDates(names, true, 86402); });
    row("date pass, Add, All Files", pass, "O_PATH+fstat+utimensat");
    // The same over files that each have a time of its own, set untimed
    // before every program pass.
    pass = paired(
        rounds, go, [&] { bareDates(names, true, 86402); }, [&] { spreadDates(names); });
    row("date pass, Add, a time per file", pass, "O_PATH+fstat+utimensat");

    // The run's record: every file has a time of its own before each pass,
    // so each is recorded; the passes with the record off and on.
    for (const bool add : {false, true}) {
        form->CB_AddDate->setChecked(add);
        if (!add) {
            form->SE_Hours->setValue(10);
            form->SE_Minutes->setValue(15);
            form->SE_Seconds->setValue(6);
        }
        for (const bool off : {true, false}) {
            platform->recordOff = off;
            pass = paired(
                rounds, go, [&] { bareDates(names, add, add ? 86402 : 1622542506); }, [&] { spreadDates(names); });
            char what[64];
            std::snprintf(what, sizeof what, "%s, record %s",
                          add ? "Add, a time per file" : "absolute, a time per file", off ? "off" : "on");
            row(what, pass, "O_PATH+fstat+utimensat");
        }
    }
    platform->recordOff = false;
    {
        std::vector<RunRecordInfo> records;
        std::unique_ptr<HeldRunRecord> held;
        if (platform->listRecords(records) == 0 && !records.empty()
            && platform->takeRecord(records.back().name, true, held) == 0)
            std::printf("  %-34s %9.1f B per file (%zu B, %ld files)\n", "the record of a date pass",
                        static_cast<double>(held->bytes().size()) / static_cast<double>(count), held->bytes().size(),
                        count);
    }

    // "Selected Files" over 2,000 selection ranges, absolute mode.
    form->CB_AddDate->setChecked(false);
    const long ranges = std::min(2000L, count / 2);
    const long step = count / ranges;
    // Made anew for every round: the run's closing re-list leaves no
    // selection, and no index, behind.
    const auto select = [&] {
        QItemSelection selection;
        for (long r = 0; r < ranges; ++r) {
            const int first = static_cast<int>(r * step);
            const int last = static_cast<int>(r * step + std::max(0L, step / 2 - 1));
            selection.select(list.model()->index(first, 0), list.model()->index(last, 0));
        }
        list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    };
    select();
    const std::vector<std::string> selected = listedNames(list, true);
    form->Files_Selected->setChecked(true);
    pass = paired(
        rounds, go, [&] { bareDates(selected, false, 1622542506); }, select);
    char label[64];
    std::snprintf(label, sizeof label, "Selected Files, %ld ranges", ranges);
    row(label, pass, "the same, selected files");

    // Name pass: UPPERCASE over all files, beside a bare loop that makes
    // the same renames; the names go back to lower case, untimed, after
    // every pass.
    form->Files_none->setChecked(true);
    form->RG_FNameChange->setItemIndex(2);
    form->RG_Caps->setItemIndex(1);
    std::vector<std::string> upper;
    upper.reserve(names.size());
    for (const std::string& name : names) {
        std::string u = name;
        for (char& c : u)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        upper.push_back(std::move(u));
    }
    bool renamed = true;
    const auto renameGo = [&] {
        form->ChangeFileAttr_goClick();
        renamed = renamed && list.count() == count && list.name(0) == upper.front();
    };
    // The window lists the names anew after they go back, as it would see
    // any other program's renames.
    const auto lowerAgain = [&] {
        bareRenames(upper, names);
        list.updateList();
    };
    pass = paired(
        rounds, renameGo, [&] { bareRenames(names, upper); }, {}, lowerAgain);
    if (!renamed)
        std::fprintf(stderr, "bench_big_folder: the name pass did not rename as expected\n");
    row("name pass, UPPERCASE, All", pass, "renameat2(NOREPLACE)");

    std::printf("  %-34s %9.1f B/row  (after the open %.1f B/row)\n", "peak heap during a re-list",
                static_cast<double>(peak) / static_cast<double>(count),
                static_cast<double>(afterOpen) / static_cast<double>(count));
    std::fflush(stdout);

    form.reset();
    platform.reset();
    if (::chdir("/") != 0)
        std::perror("chdir /");
    removeFolder(folder);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<long> sizes = bench::counts(argc, argv, 2, "[file-count ...]", {10000, 200000, 1000000});

    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The runs' records go to a folder of the benchmark's own.
    const std::string state = bench::makeTempFolder("stampwell-state-");
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    StampwellApplication app(argc, argv);
    UiGuard::setHandler(
        [](const std::string& message) { std::fprintf(stderr, "bench_big_folder: error box: %s\n", message.c_str()); });
    // An accessibility bridge comes up with the bus's answer: give it time.
    for (int i = 0; i < 20 && !QAccessible::isActive(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ::usleep(50000);
    }
    warmUp();
    std::printf("CPU seconds, program beside reference; accessibility %s\n", QAccessible::isActive() ? "on" : "off");
    for (const long n : sizes)
        benchSize(n);
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
    return 0;
}
