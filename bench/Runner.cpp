// vuzazir_bench: times each export, run as a menu click runs it, against the sqlite3 shell writing the
// same query to a CSV file, and checks the results against the program's targets.
//
//   vuzazir_bench [--db FILE | --scale S [--seed N]] [--baseline-db FILE] [--runs N] [--only ITEM,...]
//                 [--work DIR] [--sqlite3 PATH]
//
// Each export runs in a child process of its own (this program started again with --child), so that
// every export has its own peak memory and starts from a fresh application, as after a program start.

#include "PauseStats.h"
#include "core/App.h"
#include "export/Exports.h"
#include "platform/Dialogs.h"
#include "platform/Runtime.h"
#include "ui/Main.h"
#include "ui/MainMenuBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------------ the seventeen exports

enum class Target { Plain, Pedigree, None };

// An export of the program's list with what the benchmark holds it to.
struct Export {
    // This is the item name from Exports::kAll. The child gets it on its command line and hands it
    // to the window's Choose.
    const char* item; // menu item
    // The CSV file name the export writes into its output folder. It also names the shell's output
    // file and completes the expected Writing to note.
    std::string file;
    // Notes text that counts as a legitimate empty result when no file was written.
    std::string nothingFound;
    Target target;
    std::string anchor; // what a skilled user would run in the sqlite3 shell instead
    // "23andMe Relatives" for 23andMe_Relatives.csv.
    std::string Label() const {
        // rfind gives npos when there is no dot, and substr then keeps the whole name. For
        // example, a_b.csv becomes a b.
        std::string label = file.substr(0, file.rfind('.'));
        std::replace(label.begin(), label.end(), '_', ' ');
        return label;
    }
};

// The same people as the pedigree exports write, numbered the same way and bounded the same way
// (parents are looked up up to number 25000), with the same people left out, match by match.
std::string pedigreeQuery(const std::string& roots, const std::string& table) {
    // The three branches select these same columns in this order, so the UNION ALL rows line up
    // with walk's column list.
    const std::string columns = "p.fatherId, p.motherId, p.given, p.surname, p.birthdate, p.birthplace, "
                                "p.deathdate, p.deathplace";
    // Each root gets number 1, a father 2n and a mother 2n+1. The walk extends only from rows up
    // to 25000, so numbers up to 50001 can still appear. A person with neither parent id is
    // dropped when they are number 2 or have no name once the private marker is removed. Ordering
    // by ord then n keeps each root's people together, in the order of the root rows.
    return "WITH RECURSIVE " + roots +
           ", walk(ord, key, n, fatherId, motherId, given, surname, birthdate, birthplace, deathdate, "
           "deathplace) AS ("
           "SELECT r.ord, r.key, 1, " +
           columns + " FROM roots r JOIN " + table +
           " p ON p.rowid = r.rid "
           "UNION ALL SELECT w.ord, w.key, 2*w.n, " +
           columns + " FROM walk w JOIN " + table +
           " p ON p.personId = w.fatherId WHERE w.n <= 25000 "
           "UNION ALL SELECT w.ord, w.key, 2*w.n+1, " +
           columns + " FROM walk w JOIN " + table +
           " p ON p.personId = w.motherId WHERE w.n <= 25000) "
           "SELECT key, n, given, surname, birthdate, birthplace, deathdate, deathplace FROM walk "
           "WHERE NOT (trim(fatherId) = '' AND trim(motherId) = '' AND "
           "(n = 2 OR trim(replace(given, '<Private>', '') || ' ' || surname) = '')) "
           "ORDER BY ord, n";
}

std::vector<Export> exports() {
    const std::string prefix = "'https://www.myheritage.com/pedigree-tree-'";
    // Each tree row is rooted at the lowest-rowid individual of its match, taking only tree rows
    // of one source. The tree's rowid becomes ord.
    const std::string ftdnaRoots =
        "roots(ord, key, rid) AS (SELECT t.rowid, t.matchID, f.rid FROM VantrelTree t JOIN "
        "(SELECT matchid, min(rowid) AS rid FROM VantrelIndividual GROUP BY matchid) f ON f.matchid = "
        "t.matchID "
        "WHERE t.source = 'FTDNA')";
    // The person id comes from the match's url: the quoted prefix is cut out where instr finds it,
    // and the first 17 characters are kept. Matches with an empty url, or with no ancestor row for
    // that id, are dropped. The first ancestor row found becomes the root.
    const std::string mhRoots =
        "ids(ord, key, pid) AS (SELECT rowid, matchID, substr(CASE WHEN instr(person_url, " + prefix +
        ") > 0 THEN substr(person_url, 1, instr(person_url, " + prefix +
        ") - 1) || substr(person_url, "
        "instr(person_url, " +
        prefix + ") + length(" + prefix +
        ")) ELSE person_url END, 1, 17) "
        "FROM MH_Match WHERE trim(person_url) <> ''), "
        "roots(ord, key, rid) AS (SELECT ord, key, (SELECT rowid FROM MH_Ancestors WHERE personId = ids.pid "
        "LIMIT 1) AS rid FROM ids WHERE rid IS NOT NULL)";
    // Only the two facts the export list itself lacks: the speed target and the shell query to
    // compare against.
    struct Facts {
        Target target;
        std::string anchor;
    };
    // Keyed by the item names of Exports::kAll.
    const std::map<std::string, Facts> facts = {
        {"andMeRelatives", {Target::Plain, "Select * from MeAnd23W_Relatives"}},
        {"andMeSegments", {Target::Plain, "Select * from MeAnd23W_FIANew"}},
        {"andMeICWs", {Target::Plain, "Select * from MeAnd23W_ICW"}},
        {"FTDNARelatives", {Target::Plain, "Select * from FTDNA_Matches2"}},
        {"FTDNASegments", {Target::Plain, "Select * from FTDNA_Chromo2"}},
        {"FTDNAICWs",
         {Target::Plain, "Select eKitMatch1,eKitMatch2 from FTDNA_ICW2 Order By eKitMatch1,eKitMatch2"}},
        {"FTDNATrees", {Target::Pedigree, pedigreeQuery(ftdnaRoots, "VantrelIndividual")}},
        {"GedMatchRelatives",
         {Target::Plain, "Select * from GM_Kit Left Outer Join GM_Match on GM_Kit.kit_num=GM_Match.kita"}},
        {"GedMatchSegments", {Target::Plain, "Select * from GM_Segment"}},
        {"GedMatchICWs", {Target::Plain, "Select * from GM_ICW"}},
        {"MyHeritageRelatives", {Target::Plain, "Select * from MH_Match"}},
        {"MyHeritageSegments", {Target::Plain, "Select * from MH_Chromo"}},
        {"MyHeritageICWs", {Target::Plain, "Select * from MH_ICW"}},
        {"MyHeritageTrees", {Target::Pedigree, pedigreeQuery(mhRoots, "MH_Ancestors")}},
        {"OtherRelatives",
         {Target::Plain,
          "Select mg.*, coalesce(mp.matchName, mg.matchTestDisplayName) as resolvedName, "
          "coalesce(mp.managedName, mp.matchName, mg.matchTestAdminDisplayName) as resolvedAdmin, "
          "coalesce(mp.displayGender, mg.subjectGender) as resolvedGender from Ancestry_matchGroups mg "
          "left join Ancestry_MatchProfile mp on mp.matchGuid = mg.matchGuid"}},
        {"OtherICWs", {Target::Plain, "Select * from Ancestry_ICW"}},
        // Not among the targets: a plain copy of a table, shown for comparison.
        {"OtherTrees", {Target::None, "Select * from Ancestry_matchTrees"}},
    };
    std::vector<Export> all;
    // Order and membership follow Exports::kAll. An item with no entry here throws, so a new
    // export cannot be benchmarked without an anchor query.
    for (const Exports::Export& e : Exports::kAll) {
        const auto found = facts.find(e.item);
        if (found == facts.end())
            throw std::logic_error(std::string("no anchor query for ") + e.item);
        all.push_back({e.item, e.file, e.nothingFound, found->second.target, found->second.anchor});
    }
    return all;
}

// ------------------------------------------------------------------ small helpers

// CPU time of this process, user and system.
double cpuSeconds() {
    // Counts user and system time of every thread in this process.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Uses the monotonic clock, so wall-clock adjustments do not distort durations.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ownExecutable() {
    char buffer[4096];
    // One byte is left for the terminator, which readlink does not write. On failure the bare name
    // is returned, and execvp then searches PATH for it.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "vuzazir_bench";
    buffer[n] = 0;
    return buffer;
}

// The argument is taken by value, so sorting leaves the caller's vector alone. Empty gives 0. An
// even count averages the middle pair: {4, 1, 3, 2} sorts to 1 2 3 4 and gives 2.5.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct FileCount {
    bool exists = false;
    std::int64_t bytes = 0;
    std::int64_t lines = 0;   // physical lines
    std::int64_t records = 0; // CSV records: line ends outside double quotes
};

// A missing file gives exists false and all zeros.
FileCount countFile(const std::string& path) {
    FileCount count;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return count;
    count.exists = true;
    // The file is read in 1 MiB blocks, so large exports are never held in memory whole.
    std::vector<char> buffer(1 << 20);
    bool quoted = false;
    // Starting as if after a newline makes an empty file count zero lines rather than one.
    char last = '\n';
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            const char c = buffer[std::size_t(i)];
            // A doubled quote inside a quoted field toggles twice and leaves the state unchanged,
            // so escaped quotes need no special case. A field "a\nb" spans two lines but makes one
            // record.
            if (c == '"')
                quoted = !quoted;
            else if (c == '\n') {
                ++count.lines;
                if (!quoted)
                    ++count.records;
            }
        }
        if (got > 0)
            last = buffer[std::size_t(got - 1)];
        count.bytes += got;
    }
    // A final line without a trailing newline still counts as a line and a record. For example,
    // h\nx gives 2 lines.
    if (last != '\n') {
        ++count.lines;
        ++count.records;
    }
    return count;
}

// A finished child process: how it ended, how long it took, its peak resident memory.
struct Finished {
    // True only for a normal exit with status 0.
    bool ok = false;
    // Raw wait status, left at -1 when fork or wait4 fails.
    int status = -1;
    double seconds = 0;
    std::int64_t peakKb = 0;
};

Finished runProcess(const std::vector<std::string>& args, const std::string& stdoutPath,
                    const std::string& stderrPath) {
    // execvp needs mutable char pointers and a null terminator at the end.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Finished result;
    // The clock starts before fork, so the time includes process creation and exec.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        // In the child, the two files go onto descriptors 1 and 2. If an open fails, the inherited
        // stream stays in place.
        const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0)
            dup2(out, 1);
        if (err >= 0)
            dup2(err, 2);
        execvp(argv[0], argv.data());
        // 127 marks a failed exec. _exit skips atexit handlers and stdio flushing of the state
        // copied from the parent.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 also fills the child's resource usage. An interrupted wait is retried; any other error
    // returns the failed result.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return result;
    }
    result.seconds = secondsSince(start);
    // The raw status is kept so a failure message can show it.
    result.status = status;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKb = usage.ru_maxrss; // kilobytes on Linux
    return result;
}

// A missing file gives an empty string. Longer text is cut to limit characters and marked with ...
std::string readText(const std::string& path, std::size_t limit = 4000) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > limit)
        text = text.substr(0, limit) + "...";
    return text;
}

// ------------------------------------------------------------------ the child: one export

// Records every dialog and answers so that the run ends at once: a benchmark has nobody to click.
class RecordingDialogs : public platform::Dialogs {
public:
    // Every message is recorded and answered with Cancel, and every file dialog returns no choice.
    // A run that asks anything therefore ends instead of waiting, and measureOurs treats any
    // recorded entry as a problem.
    platform::DialogButton ShowMessage(const platform::MessageBoxSpec& spec) override {
        shown.push_back(spec.message + (spec.explanation.isEmpty() ? QString() : " / " + spec.explanation));
        return platform::DialogButton::Cancel;
    }
    std::optional<QString> OpenFile(const platform::FileDialogSpec& spec) override {
        shown.push_back("open-file dialog: " + spec.title);
        return std::nullopt;
    }
    std::optional<QString> SaveFile(const platform::FileDialogSpec& spec) override {
        shown.push_back("save-file dialog: " + spec.title);
        return std::nullopt;
    }
    std::optional<QString> SelectFolder(const platform::FileDialogSpec& spec) override {
        shown.push_back("folder dialog: " + spec.title);
        return std::nullopt;
    }
    // Read by runChild after the export and written out as the dialogs line.
    QStringList shown;
};

// VmHWM is the peak resident set of this process in kB, and atoll skips the spaces after the
// label. Returns 0 when the line is absent.
std::int64_t ownHighWaterKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    return 0;
}

// Starts the program on `db` as a user would (options file naming the database and the output
// folder, the window, the open event), then chooses the menu item. Writes key=value lines.
int runChild(int argc, char** argv, const std::string& item, const std::string& db, const std::string& outDir,
             const std::string& resultPath) {
    // A fresh temporary HOME per child means the program finds only the options file written
    // below, as on a first start. Setup failures return 3.
    QTemporaryDir home;
    if (!home.isValid())
        return 3;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_CONFIG_HOME");
    // An explicit platform choice is kept; otherwise the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Silences platform-plugin logging, so stderr holds only what the program itself reports.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");

    // QApplication keeps a reference to argc, which here is runChild's own parameter and lives as
    // long as qtApp.
    QApplication qtApp(argc, argv);
    // Prevents the application from quitting on its own when windows are destroyed at the end of
    // the run.
    QApplication::setQuitOnLastWindowClosed(false);
    // The raw pointer is kept so the recorded dialogs can be read after ownership moves to
    // Install.
    auto owned = std::make_unique<RecordingDialogs>();
    RecordingDialogs* dialogs = owned.get();
    platform::Dialogs::Install(std::move(owned));

    const QString dbPath = QFileInfo(QString::fromStdString(db)).absoluteFilePath();
    const QString programFolder = home.path() + "/Documents/Corvane";
    // mkpath also creates Documents under the temporary HOME.
    QDir().mkpath(programFolder);
    {
        // Three lines: the database file name, its absolute path and the output folder, each
        // ending with the platform line end.
        QFile options(programFolder + "/VantrelOptions.txt");
        if (!options.open(QIODevice::WriteOnly))
            return 3;
        const QString eol = platform::EndOfLine();
        options.write((QFileInfo(dbPath).fileName() + eol + QDir::toNativeSeparators(dbPath) + eol +
                       QDir::toNativeSeparators(QString::fromStdString(outDir)) + eol)
                          .toUtf8());
    }

    std::ofstream result(resultPath);
    {
        App app;
        // App reaches the window only through this callback, which returns the singleton.
        app.ConnectWindow([]() -> AppWindow& { return Main::Instance(); });
        MainMenuBar::Instance();
        platform::SetUnhandledExceptionHandler(
            [&app](const QString& message) { app.Event_UnhandledException(message); });
        Main& window = Main::Instance(); // the default window exists before the open event, as at start-up

        // Opening is timed on its own and never counted in the export time.
        auto started = std::chrono::steady_clock::now();
        platform::RunEntryPoint([&app] { app.Event_Open(); });
        const double openSeconds = secondsSince(started);
        // The open counts as successful only when the app is connected and nothing asked to quit.
        const bool opened = app.isConnected && !platform::QuitWasCalled();
        result << "open_seconds=" << openSeconds << "\n";

        // These stay at zero when the database did not open, and are still written so the parent
        // always finds every key.
        double exportSeconds = 0, exportCpuSeconds = 0;
        PauseStats pauses;
        QString notes;
        bool handled = false;
        if (opened) {
            // A user chooses an export from a window that is already on screen: let it paint first,
            // so that its first paint is not counted as the export's.
            for (int i = 0; i < 5; ++i) {
                // Ten-millisecond sleeps between event passes give pending paints time to arrive.
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
            // The notes length before the export, so only the text the export adds is reported.
            const qsizetype before = window.Notes().Text().size();
            // Constructed here, so it is the observer only during the export. Reset starts gap
            // measurement at the export's start.
            PauseTimer pauseTimer;
            pauseTimer.Reset();
            started = std::chrono::steady_clock::now();
            const double cpuBefore = cpuSeconds();
            // Choose reports whether any handler took the item. The export's wall and CPU times
            // are the duration of this call.
            handled = window.Choose(QString::fromStdString(item));
            exportCpuSeconds = cpuSeconds() - cpuBefore;
            exportSeconds = secondsSince(started);
            // Read before pauseTimer is destroyed, so the open gap up to now is included.
            pauses = pauseTimer.Current();
            // The window may be gone after the export, so notes are read only when it still
            // exists.
            if (Main::Exists())
                notes = Main::Instance().Notes().Text().mid(before);
        }
        // One key=value per line, the form readResult parses. Booleans print as 0 or 1.
        result << "opened=" << opened << "\n"
               << "handled=" << handled << "\n"
               << "quit=" << platform::QuitWasCalled() << "\n"
               << "export_seconds=" << exportSeconds << "\n"
               << "export_cpu_seconds=" << exportCpuSeconds << "\n"
               << "yields=" << pauses.yields << "\n"
               << "yield_ns=" << pauses.yieldNs << "\n"
               << "repaints=" << pauses.repaints << "\n"
               << "repaint_ns=" << pauses.repaintNs << "\n"
               << "longest_gap_ns=" << pauses.longestGapNs << "\n"
               << "hwm_kb=" << ownHighWaterKb() << "\n"
               << "sqlite_hw_kb=" << sqlite3_memory_highwater(0) / 1024 << "\n";
        // Notes and dialogs last, one line each, line ends shown as \n.
        auto oneLine = [](QString text) { return text.replace("\r", "").replace("\n", "\\n").toStdString(); };
        // Joined with | and flattened to one line, so readResult takes each as a single value.
        // Dialogs and notes come last and may contain =.
        result << "dialogs=" << oneLine(dialogs->shown.join(" | ")) << "\n";
        result << "notes=" << oneLine(notes) << "\n";
        // Clears the handler that captures app before app is destroyed at the end of this scope.
        platform::SetUnhandledExceptionHandler(nullptr);
        Main::DestroyInstance();
    }
    result.close();
    // Returns 0 even when the export failed; the parent judges from the result lines.
    return 0;
}

// ------------------------------------------------------------------ the parent: runs and the table

struct Measured {
    bool ran = false;   // the child finished and wrote its result
    bool acted = false; // the export appended anything to the notes
    bool ok = false;
    // The first reason the run is judged wrong, empty when ok.
    std::string problem;
    // All in seconds: pauseSeconds sums yields and repaints, and gapSeconds is the longest stretch
    // between pauses.
    double exportSeconds = 0, cpuSeconds = 0, openSeconds = 0, pauseSeconds = 0, gapSeconds = 0;
    std::int64_t peakKb = 0;
    std::int64_t sqliteKb = 0; // SQLite's own high-water mark (its page cache, the sorter)
    std::int64_t lines = 0;    // data lines of the file
};

// Each line splits at its first =, so a value may contain =. Lines without = are ignored, and a
// repeated key keeps its last value. A missing file yields an empty map.
std::map<std::string, std::string> readResult(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

Measured measureOurs(const Export& e, const std::string& db, const std::string& work) {
    Measured m;
    // Each item has its own output folder, emptied first so a file left by an earlier run cannot
    // pass for this one.
    const std::string outDir = work + "/out/" + e.item;
    QDir(QString::fromStdString(outDir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(outDir));
    QDir().mkpath(QString::fromStdString(work + "/logs"));
    const std::string resultPath = work + "/logs/" + e.item + ".result";
    // Removing the old result keeps a dead child from being read as a success.
    QFile::remove(QString::fromStdString(resultPath));
    // The child is this same executable with --child first, which main recognises.
    const Finished child =
        runProcess({ownExecutable(), "--child", e.item, "--db", db, "--out", outDir, "--result", resultPath},
                   work + "/logs/" + e.item + ".stdout", work + "/logs/" + e.item + ".stderr");
    std::map<std::string, std::string> r = readResult(resultPath);
    m.peakKb = child.peakKb;
    // notes is the last line the child writes, so its absence means the result file is incomplete.
    if (!child.ok || r.count("notes") == 0) {
        m.problem = "child failed (status " + std::to_string(child.status) +
                    "): " + readText(work + "/logs/" + e.item + ".stderr", 600);
        return m;
    }
    m.ran = true;
    // The child's own high-water mark: wait4's figure can carry the parent's from before exec.
    if (std::atoll(r["hwm_kb"].c_str()) > 0)
        m.peakKb = std::atoll(r["hwm_kb"].c_str());
    // atoll and atof give 0 for a missing key, since operator[] then inserts an empty string.
    m.sqliteKb = std::atoll(r["sqlite_hw_kb"].c_str());
    m.openSeconds = std::atof(r["open_seconds"].c_str());
    m.exportSeconds = std::atof(r["export_seconds"].c_str());
    m.cpuSeconds = std::atof(r["export_cpu_seconds"].c_str());
    // Yield and repaint nanoseconds are added, then converted to seconds.
    m.pauseSeconds = (std::atof(r["yield_ns"].c_str()) + std::atof(r["repaint_ns"].c_str())) / 1e9;
    m.gapSeconds = std::atof(r["longest_gap_ns"].c_str()) / 1e9;
    const std::string notes = r["notes"];
    // acted is true when the export added any text at all to the notes.
    m.acted = !notes.empty();
    const FileCount file = countFile(outDir + "/" + e.file);
    // The first line is taken as the header, so a header plus 10 rows gives 10.
    m.lines = file.lines > 0 ? file.lines - 1 : 0;
    const bool nothingFound = notes.find(e.nothingFound) != std::string::npos;
    // The first failing check wins: open, then quit or dialogs, then handling, then the
    // announcement, then the file.
    if (r["opened"] != "1")
        m.problem = "the database did not open: " + r["dialogs"];
    else if (r["quit"] == "1" || !r["dialogs"].empty())
        m.problem = "the program stopped or showed a message: " + r["dialogs"];
    else if (r["handled"] != "1")
        m.problem = "no handler for the menu item";
    else if (m.acted && notes.find("Writing to " + e.file) == std::string::npos)
        m.problem = "the notes do not announce " + e.file;
    else if (m.acted && !file.exists && !nothingFound)
        m.problem = "neither wrote " + e.file + " nor reported that nothing was found";
    m.ok = m.problem.empty();
    return m;
}

struct Anchor {
    bool ok = false;
    double seconds = 0;
    std::int64_t rows = 0;
    std::int64_t peakKb = 0;
    std::string problem;
};

// With `samePragmas` the shell first sets the connection pragmas that the program sets at every
// opening, so that both sides run the query under the same page cache (which also sizes the sorter).
Anchor measureAnchor(const Export& e, const std::string& db, const std::string& work,
                     const std::string& shell, bool samePragmas) {
    Anchor a;
    // The shell's CSV goes under the export's file name in its own folder, beside ours for
    // comparison.
    const std::string out = work + "/sqlite3/" + e.file;
    const std::string err = work + "/logs/" + e.item + ".sqlite3.stderr";
    std::vector<std::string> args{shell, "-csv"};
    if (samePragmas)
        for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA cache_size = 20000"})
            args.insert(args.end(), {"-cmd", pragma});
    // The database and the query come last, so the shell runs the one statement and exits.
    args.insert(args.end(), {db, e.anchor});
    const Finished run = runProcess(args, out, err);
    a.seconds = run.seconds;
    a.peakKb = run.peakKb;
    a.ok = run.ok;
    if (!a.ok)
        a.problem = "sqlite3 failed (status " + std::to_string(run.status) + "): " + readText(err, 600);
    // Rows are counted even after a failure, from whatever the shell managed to write.
    a.rows = countFile(out).records;
    return a;
}

struct Row {
    const Export* e;
    // Both vectors grow by one entry per run, in step.
    std::vector<Measured> ours;
    std::vector<Anchor> anchors;
    // Timing and memory are medians across runs, while flags combine. ok holds only if every run
    // was ok, acted if any run acted, and the problem is the first non-empty one. ours must not be
    // empty; runParent guarantees at least one run.
    Measured Median() const {
        Measured m = ours.front();
        // Takes a member pointer, so one lambda serves every numeric field. Integer fields pass
        // through double and are truncated back.
        auto pick = [this](auto field) {
            std::vector<double> v;
            for (const Measured& x : ours)
                v.push_back(double(x.*field));
            return median(v);
        };
        m.exportSeconds = pick(&Measured::exportSeconds);
        m.cpuSeconds = pick(&Measured::cpuSeconds);
        m.openSeconds = pick(&Measured::openSeconds);
        m.pauseSeconds = pick(&Measured::pauseSeconds);
        m.gapSeconds = pick(&Measured::gapSeconds);
        m.peakKb = std::int64_t(pick(&Measured::peakKb));
        m.sqliteKb = std::int64_t(pick(&Measured::sqliteKb));
        for (const Measured& x : ours) {
            m.ok = m.ok && x.ok;
            m.acted = m.acted || x.acted;
            if (m.problem.empty())
                m.problem = x.problem;
        }
        return m;
    }
    // Median of the shell's whole-process times, so shell start-up is included.
    double AnchorSeconds() const {
        std::vector<double> v;
        for (const Anchor& a : anchors)
            v.push_back(a.seconds);
        return median(v);
    }
    // True when no shell run failed, including when there were none.
    bool AnchorOk() const {
        return std::all_of(anchors.begin(), anchors.end(), [](const Anchor& a) { return a.ok; });
    }
};

// The generator is expected to sit next to this executable.
std::string generatorPath() {
    return QFileInfo(QString::fromStdString(ownExecutable())).absolutePath().toStdString() +
           "/vuzazir_bench_gen";
}

// The database of a scale and seed in the work folder, generated when missing or older than the generator.
std::optional<std::string> generated(double scale, unsigned long long seed, const std::string& work) {
    char name[96];
    // For example, scale 0.1 and seed 1 give bench-scale0.1-seed1.db. %g keeps the scale short.
    std::snprintf(name, sizeof name, "/bench-scale%g-seed%llu.db", scale, seed);
    const std::string path = work + name;
    const QFileInfo db(QString::fromStdString(path));
    const QFileInfo gen(QString::fromStdString(generatorPath()));
    // Reused only when both files exist and the database is not older than the generator.
    // Rebuilding the generator therefore regenerates the data.
    if (db.exists() && gen.exists() && db.lastModified() >= gen.lastModified())
        return path;
    std::printf("generating %s ...\n", path.c_str());
    std::fflush(stdout);
    char scaleText[32];
    std::snprintf(scaleText, sizeof scaleText, "%g", scale);
    const Finished run =
        runProcess({generatorPath(), "--out", path, "--scale", scaleText, "--seed", std::to_string(seed)},
                   work + "/logs/generate.stdout", work + "/logs/generate.stderr");
    if (!run.ok) {
        std::fprintf(stderr, "generating failed: %s\n", readText(work + "/logs/generate.stderr").c_str());
        return std::nullopt;
    }
    // Passes the generator's report on to the benchmark's own output.
    std::printf("%s", readText(work + "/logs/generate.stdout").c_str());
    return path;
}

std::string shellVersion(const std::string& shell, const std::string& work) {
    // Only the first word of the version output is kept. An empty string means the shell did not
    // run or printed nothing.
    const Finished run = runProcess({shell, "-version"}, work + "/logs/sqlite3.version", "/dev/null");
    if (!run.ok)
        return "";
    std::string text = readText(work + "/logs/sqlite3.version", 200);
    const auto space = text.find(' ');
    return space == std::string::npos ? text : text.substr(0, space);
}

int usage() {
    std::fprintf(stderr, "usage: vuzazir_bench [--db FILE | --scale S [--seed N]] [--baseline-db FILE] "
                         "[--runs N] [--same-pragmas]\n"
                         "                     [--only ITEM,...] [--work DIR] [--sqlite3 PATH]\n"
                         "items: ");
    for (const Export& e : exports())
        std::fprintf(stderr, "%s ", e.item);
    std::fprintf(stderr, "\n");
    // Exit status 2 sets usage errors apart from run failures, which return 1.
    return 2;
}

const char* mark(bool pass) {
    return pass ? "pass" : "MISS";
}

int runParent(int argc, char** argv) {
    std::string db, baselineDb, work, only, shell = "sqlite3";
    bool samePragmas = false;
    double scale = 0;
    unsigned long long seed = 1;
    // --runs below 1 is raised to 1, because Row::Median starts from the first run.
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--same-pragmas") {
            samePragmas = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (arg == "--db")
            db = value;
        else if (arg == "--scale")
            scale = std::atof(value.c_str());
        else if (arg == "--seed")
            seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--baseline-db")
            baselineDb = value;
        else if (arg == "--runs")
            runs = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--only")
            only = value;
        else if (arg == "--work")
            work = value;
        else if (arg == "--sqlite3")
            shell = value;
        else
            return usage();
    }
    // With neither a database nor a scale, scale 1 is generated.
    if (db.empty() && scale <= 0)
        scale = 1;
    if (work.empty())
        work = QDir::currentPath().toStdString() + "/vuzazir-bench";
    // Made absolute because these paths reach child processes and the options file.
    work = QFileInfo(QString::fromStdString(work)).absoluteFilePath().toStdString();
    for (const char* sub : {"", "/logs", "/out", "/sqlite3"})
        QDir().mkpath(QString::fromStdString(work + sub));

    std::vector<Export> all = exports();
    std::vector<const Export*> chosen;
    std::stringstream list(only);
    std::string name;
    // Items match by exact name, in the order given. An unknown name prints usage, and a repeated
    // one is measured twice.
    while (std::getline(list, name, ',')) {
        auto found = std::find_if(all.begin(), all.end(), [&](const Export& e) { return name == e.item; });
        if (found == all.end())
            return usage();
        // Pointers into all stay valid because all is never resized afterwards.
        chosen.push_back(&*found);
    }
    if (only.empty())
        for (const Export& e : all)
            chosen.push_back(&e);

    // The shell is checked before anything is generated or run.
    const std::string version = shellVersion(shell, work);
    if (version.empty()) {
        std::fprintf(stderr, "vuzazir_bench: the sqlite3 shell (%s) does not run\n", shell.c_str());
        return 1;
    }
    if (db.empty()) {
        std::optional<std::string> made = generated(scale, seed, work);
        if (!made)
            return 1;
        db = *made;
        // When a database above scale 0.1 is generated and no baseline is named, a scale 0.1 one
        // with the same seed is made for the memory comparison.
        if (baselineDb.empty() && scale > 0.1) {
            made = generated(0.1, seed, work);
            if (!made)
                return 1;
            baselineDb = *made;
        }
    }
    db = QFileInfo(QString::fromStdString(db)).absoluteFilePath().toStdString();
    if (!baselineDb.empty())
        baselineDb = QFileInfo(QString::fromStdString(baselineDb)).absoluteFilePath().toStdString();
    // Checked after the path is made absolute, so the message shows the full path.
    if (!QFileInfo::exists(QString::fromStdString(db))) {
        std::fprintf(stderr, "vuzazir_bench: no database %s\n", db.c_str());
        return 1;
    }

    std::printf("database %s (%.0f MB), %d run%s, sqlite3 shell %s\n", db.c_str(),
                double(QFileInfo(QString::fromStdString(db)).size()) / 1e6, runs, runs == 1 ? "" : "s",
                version.c_str());
    std::fflush(stdout);

    std::vector<Row> rows;
    for (const Export* e : chosen)
        rows.push_back(Row{e, {}, {}});
    // Each pass measures every export, ours and then the shell back to back, and repeats runs
    // times.
    for (int run = 1; run <= runs; ++run) {
        for (Row& row : rows) {
            row.ours.push_back(measureOurs(*row.e, db, work));
            row.anchors.push_back(measureAnchor(*row.e, db, work, shell, samePragmas));
            std::printf("run %d %-20s ours %8.3f s (cpu %8.3f s)  sqlite3 %8.3f s\n", run, row.e->item,
                        row.ours.back().exportSeconds, row.ours.back().cpuSeconds,
                        row.anchors.back().seconds);
            std::fflush(stdout);
        }
    }
    std::map<std::string, std::int64_t> baselinePeak;
    if (!baselineDb.empty()) {
        // The baseline is measured once per export in its own work folder. Only its peak memory is
        // kept, and only from children that finished.
        for (const Row& row : rows) {
            const Measured m = measureOurs(*row.e, baselineDb, work + "/baseline");
            if (m.ran)
                baselinePeak[row.e->item] = m.peakKb;
        }
    }

    // The table.
    std::printf("\n%-20s %9s %9s %9s %9s %9s %7s %7s %8s %9s %8s %8s\n", "export", "rows", "lines", "ours s",
                "cpu s", "sqlite3 s", "ratio", "target", "peak MB", "sqlite MB", "pause %", "gap ms");
    bool allRan = true;
    std::vector<std::string> problems;
    // Keeps the largest value seen and every label that missed. A value of -1 means nothing was
    // seen, which report prints as not measured.
    struct Worst {
        double value = -1;
        std::string label;
        std::vector<std::string> misses;
        void See(double v, const std::string& l, bool miss) {
            if (v > value) {
                value = v;
                label = l;
            }
            if (miss)
                misses.push_back(l);
        }
    } plain, pedigree, peak, pause, gap, growth;
    // Opening times from children that finished, summarised as one median below.
    std::vector<double> opens;
    int idle = 0;
    for (const Row& row : rows) {
        const Measured m = row.Median();
        const double anchor = row.AnchorSeconds();
        // The ratio is 0 when the shell took no time. For example, 3.0 s against 2.5 s gives
        // 1.20x, within the 1.5x plain limit.
        const double ratio = anchor > 0 ? m.exportSeconds / anchor : 0;
        // A limit of 0 marks an export with no speed target and prints - in the target column.
        const double limit = row.e->target == Target::Plain      ? 1.5
                             : row.e->target == Target::Pedigree ? 2.0
                                                                 : 0;
        // The share of the export's wall time spent in repaints and yields. For example, 0.05 s of
        // pauses in a 2 s export gives 2.5 percent.
        const double pausePercent = m.exportSeconds > 0 ? 100 * m.pauseSeconds / m.exportSeconds : 0;
        char target[16] = "-";
        if (limit > 0)
            std::snprintf(target, sizeof target, "%.1fx", limit);
        // The rows column comes from the last shell run, while the other columns are medians.
        std::printf("%-20s %9lld %9lld %9.3f %9.3f %9.3f %6.2fx %7s %8.1f %9.1f %8.2f %8.1f%s\n",
                    row.e->Label().c_str(),
                    static_cast<long long>(row.anchors.empty() ? 0 : row.anchors.back().rows),
                    static_cast<long long>(m.lines), m.exportSeconds, m.cpuSeconds, anchor, ratio, target,
                    double(m.peakKb) / 1024, double(m.sqliteKb) / 1024, pausePercent, m.gapSeconds * 1000,
                    m.ran && !m.acted ? "  (did nothing)" : "");
        // Problems are recorded even for exports that did nothing, before those are skipped from
        // the targets.
        if (!m.ok) {
            allRan = false;
            problems.push_back(row.e->Label() + ": " + m.problem);
        }
        if (!row.AnchorOk()) {
            allRan = false;
            problems.push_back(row.e->Label() + " (sqlite3): " + row.anchors.back().problem);
        }
        if (m.ran)
            opens.push_back(m.openSeconds);
        // Exports that appended nothing to the notes in any run are left out of every target.
        if (!m.acted) {
            ++idle;
            continue;
        }
        const std::string label = row.e->Label();
        if (row.e->target == Target::Plain)
            plain.See(ratio, label, ratio > limit);
        else if (row.e->target == Target::Pedigree)
            pedigree.See(ratio, label, ratio > limit);
        // The miss test compares in kB: 150 MB is 153600 kB.
        peak.See(double(m.peakKb) / 1024, label, m.peakKb > 150 * 1024);
        pause.See(pausePercent, label, pausePercent >= 5);
        // A gap above 0.1 s misses the 100 ms target.
        gap.See(m.gapSeconds * 1000, label, m.gapSeconds > 0.1);
        auto base = baselinePeak.find(row.e->item);
        if (base != baselinePeak.end() && base->second > 0) {
            // The absolute percentage is used, so shrinking counts too. For example, a baseline of
            // 100000 kB against 112000 kB now gives 12 percent and misses.
            const double change = 100.0 * double(m.peakKb - base->second) / double(base->second);
            growth.See(std::fabs(change), label, std::fabs(change) > 10);
        }
    }
    std::printf(
        "(rows: records the sqlite3 shell wrote; lines: data lines of our file; times are medians; "
        "ours is the export alone, cpu its processor time, sqlite3 the whole shell process; sqlite MB: "
        "SQLite's own high-water "
        "mark within our peak, mostly its page cache of up to 20000 pages; pause: repaints and yields)\n");

    // When judged is false, or no export was seen, it prints not measured instead of a verdict.
    auto report = [](const char* text, const Worst& w, const char* unit, bool judged) {
        if (!judged || w.value < 0) {
            std::printf("  %-50s %s\n", text, "not measured");
            return;
        }
        std::printf("  %-50s %s  (largest %.2f%s: %s)", text, mark(w.misses.empty()), w.value, unit,
                    w.label.c_str());
        if (!w.misses.empty()) {
            std::printf("  missed by:");
            for (const std::string& l : w.misses)
                std::printf(" %s;", l.c_str());
        }
        std::printf("\n");
    };
    // An empty list gives 0, which is why the opening line checks opens before using this.
    const double open = median(opens);
    std::printf("\ntargets%s\n",
                idle ? (" (" + std::to_string(idle) + " exports did nothing and are not judged)").c_str()
                     : "");
    report("Relatives, ICWs, Segments <= 1.5x sqlite3", plain, "x", true);
    report("FTDNA, MyHeritage Trees <= 2x recursive query", pedigree, "x", true);
    report("peak memory < 150 MB", peak, " MB", true);
    report("peak memory within 10% of the baseline database", growth, " %", !baselinePeak.empty());
    report("repaints and yields < 5% of the run", pause, " %", true);
    report("longest gap between repaints/yields <= 100 ms", gap, " ms", true);
    // Opening is judged by the median over all finished children, not per export.
    if (opens.empty())
        std::printf("  %-50s not measured\n", "opening < 0.5 s");
    else
        std::printf("  %-50s %s  (%.3f s)\n", "opening < 0.5 s", mark(open < 0.5), open);
    if (!baselineDb.empty())
        std::printf("(baseline database for the memory comparison: %s)\n", baselineDb.c_str());

    for (const std::string& p : problems)
        std::printf("FAILED %s\n", p.c_str());
    std::printf("\nfiles: %s/out (ours), %s/sqlite3 (shell), %s/logs\n", work.c_str(), work.c_str(),
                work.c_str());
    // The exit status shows only whether every child and every shell run succeeded. Missed targets
    // appear in the report but still give 0.
    return allRan ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // A first argument of --child marks a run started by measureOurs. Arguments are read as option
    // and value pairs, starting at --child itself, whose value is the item.
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        std::string item, db, out, result;
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::string arg = argv[i];
            if (arg == "--child")
                item = argv[i + 1];
            else if (arg == "--db")
                db = argv[i + 1];
            else if (arg == "--out")
                out = argv[i + 1];
            else if (arg == "--result")
                result = argv[i + 1];
        }
        // Qt sees only the program name, so the benchmark's own options never reach Qt's argument
        // parsing.
        int qtArgc = 1;
        return runChild(qtArgc, argv, item, db, out, result);
    }
    return runParent(argc, argv);
}
