#pragma once
// Helpers of the fault and hostile-input tests: the seventeen exports, a byte-exact picture of a
// folder tree, a written file read back with the independent RFC 4180 reader, and two process
// settings that make the operating system refuse what a real disk or a real user would refuse.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Reliability {

struct Export {
    const char* item;
    const char* file;
    const char* nothingFound;
    int columns;
};

// Every export the menus offer, with the number of columns of its file.
const std::vector<Export>& AllExports();

// Relative path of every file and folder under `root`, mapped to a digest of the file's bytes
// ("<folder>" for a folder). Comparing two pictures shows any file added, removed or changed.
using Picture = QMap<QString, QByteArray>;
Picture TakePicture(const QString& root);
// The differences between two pictures, one line per path, for a readable failure.
QStringList Differences(const Picture& before, const Picture& after);

struct CsvFile {
    QString problem; // empty when the file is well-formed
    std::vector<QStringList> records;
};
// Reads a written file as the importer would: valid UTF-8 without NUL bytes, every record
// well-formed by RFC 4180 and ended by the platform's line end, `columns` fields in each, and the
// bytes exactly the encoding of the records with fields quoted only where they must be
// (`alwaysQuoted` lists 0-based columns that always stand in quotes below the heading).
CsvFile ReadCsv(const QString& path, int columns, const std::vector<int>& alwaysQuoted = {});

// While alive, file permissions apply to this thread even when it runs as root: the capabilities
// that override them are taken out of the effective set (and access() is kept from taking them
// back) until the end.
class PermissionsApply {
public:
    PermissionsApply();
    ~PermissionsApply();
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;
    // Whether permissions really apply now: a folder without write permission refuses a new file,
    // and one without any permission hides its files.
    bool Enforced() const { return enforced_; }
    QString WhyNot() const { return whyNot_; }

private:
    bool dropped_ = false;
    bool enforced_ = false;
    int savedSecurebits_ = -1;
    QString whyNot_;
    std::uint32_t saved_[6] = {};
};

// While alive, a write that would make a file larger than `bytes` fails with EFBIG, as on a full
// disk (SIGXFSZ is ignored meanwhile so that the write returns an error instead of ending us).
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Active() const { return active_; }

private:
    bool active_ = false;
    std::uint64_t savedSoft_ = 0;
    std::uint64_t savedHard_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

} // namespace Reliability
