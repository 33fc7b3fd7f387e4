/*
 * Supplies the reliability tests with their export table, folder snapshots, a strict read-back of
 * written CSV files and two process-wide fault switches. AllExports copies the product's export
 * list once and adds each file's column count. TakePicture and Differences turn a folder tree into
 * a sorted path-to-digest map and list what changed between two such maps. ReadCsv rejects a file
 * unless re-encoding its records gives back its exact text. On Linux, PermissionsApply and
 * FileSizeLimit change process state in their constructors, and their destructors undo it only
 * when the change was made.
 */
#include "reliability/Reliability.h"

#include "core/TextRules.h"
#include "export/Exports.h"
#include "platform/Runtime.h"
#include "support/Rfc4180.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#ifdef __linux__
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace Reliability {

namespace {
// Every file of a kind has the columns of its record; the kind is the last word of the menu item.
int columnsOf(const char* item) {
    // The kind is found by suffix, so "GedMatchICWs" ends with "ICWs" and gets 5 columns; no two
    // suffixes overlap, so the order of the table does not matter.
    const std::pair<const char*, int> kinds[] = {
        {"Relatives", 18}, {"Segments", 7}, {"ICWs", 5}, {"Trees", 9}};
    for (const auto& [kind, columns] : kinds)
        if (QByteArray(item).endsWith(kind))
            return columns;
    // An unknown kind throws, so a new export without a column count fails the first call of
    // AllExports rather than being read with a wrong width.
    throw std::logic_error(std::string("no column count for ") + item);
}
} // namespace

const std::vector<Export>& AllExports() {
    // A function-local static is built once, on the first call, and every later call returns the
    // same vector.
    static const std::vector<Export> exports = [] {
        std::vector<Export> all;
        for (const Exports::Export& e : Exports::kAll)
            all.push_back({e.item, e.file, e.nothingFound, columnsOf(e.item)});
        return all;
    }();
    return exports;
}

// ------------------------------------------------------------------ pictures of folders

Picture TakePicture(const QString& root) {
    Picture picture;
    // Hidden and system entries are included, so dot-files and the options file appear in the
    // picture.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(root).relativeFilePath(path);
        if (info.isDir()) {
            picture.insert(relative, "<folder>");
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // An unreadable file still gets an entry, so a file that becomes readable or
            // unreadable shows as changed rather than vanishing.
            picture.insert(relative, "<unreadable>");
            continue;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        // The value is the size, the word "bytes" and the first 16 hex digits of the SHA-256
        // digest, so equal sizes with different contents still differ.
        picture.insert(relative,
                       QByteArray::number(file.size()) + " bytes " + hash.result().toHex().left(16));
    }
    return picture;
}

QStringList Differences(const Picture& before, const Picture& after) {
    QStringList out;
    // The first pass finds paths that were removed or changed, and the second finds added ones;
    // both walk the QMap in key order, so the list is stable from run to run.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            out << QStringLiteral("removed %1").arg(it.key());
        else if (after.value(it.key()) != it.value())
            out << QStringLiteral("changed %1").arg(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            out << QStringLiteral("added %1").arg(it.key());
    return out;
}

// ------------------------------------------------------------------ written files read back

CsvFile ReadCsv(const QString& path, int columns, const std::vector<int>& alwaysQuoted) {
    CsvFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = QStringLiteral("cannot open %1").arg(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    // NUL bytes are checked before decoding, and the offset reported is the first one.
    if (bytes.contains('\0')) {
        result.problem = QStringLiteral("a NUL byte at offset %1").arg(bytes.indexOf('\0'));
        return result;
    }
    // The decoder is stateless and decodes the whole buffer at once, so hasError covers every
    // byte, including a truncated sequence at the end.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.problem = QStringLiteral("not valid UTF-8");
        return result;
    }
    const QString eol = platform::EndOfLine();
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype start = pos;
        std::optional<QStringList> record = Rfc4180::ReadRecord(text, pos);
        // The number is taken before the record is stored, so it is the 1-based number of the
        // record being checked, and record 1 is the heading.
        const qsizetype number = static_cast<qsizetype>(result.records.size()) + 1;
        if (!record) {
            result.problem = QStringLiteral("record %1 is malformed").arg(number);
            return result;
        }
        if (record->size() != columns) {
            result.problem = QStringLiteral("record %1 has %2 fields").arg(number).arg(record->size());
            return result;
        }
        // The record's bytes are exactly its fields, each quoted only where it must be.
        QStringList encoded;
        for (qsizetype i = 0; i < record->size(); ++i) {
            // The heading stands in no quotes at all.
            const bool quoted =
                number > 1 && std::find(alwaysQuoted.begin(), alwaysQuoted.end(), i) != alwaysQuoted.end();
            encoded << (quoted ? TextRules::CsvQuoted(record->at(i)) : TextRules::CsvField(record->at(i)));
        }
        // The slice that ReadRecord consumed, line end included, must equal the re-encoded fields
        // plus the platform line end. A bare "\n" where the platform writes "\r\n", or a last
        // record with no line end, fails here.
        if (QStringView(text).mid(start, pos - start) != encoded.join(QLatin1Char(',')) + eol) {
            result.problem = QStringLiteral("record %1 is not written as its fields encode").arg(number);
            return result;
        }
        result.records.push_back(*record);
    }
    return result;
}

// ------------------------------------------------------------------ permissions and disk space

#ifdef __linux__

namespace {
// These are the capabilities that let a process pass permission checks on files it does not own.
const int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// A folder without write permission that refuses a new file, and a folder without any permission
// that hides what it holds from stat() and access(), prove that permissions apply.
bool permissionsRefuse(QString& why) {
    QTemporaryDir dir;
    const QByteArray locked = QFile::encodeName(dir.path() + QStringLiteral("/locked"));
    const QByteArray hidden = QFile::encodeName(dir.path() + QStringLiteral("/hidden"));
    const QByteArray inside = hidden + "/file";
    // When open fails it returns -1 and close(-1) fails too, so a probe file that could not be
    // made is reported here.
    if (::mkdir(locked.constData(), 0555) != 0 || ::mkdir(hidden.constData(), 0700) != 0 ||
        ::close(::open(inside.constData(), O_WRONLY | O_CREAT, 0644)) != 0 ||
        ::chmod(hidden.constData(), 0) != 0) {
        why = QStringLiteral("cannot make the probe folders");
        return false;
    }
    const QByteArray probe = locked + "/probe";
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT, 0644);
    // A file created in a 0555 folder means permissions are not enforced; it is removed so the
    // temporary folder stays as it was.
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        why = QStringLiteral("a folder without write permission still takes new files");
    }
    struct stat info;
    const bool hiddenFromStat = ::stat(inside.constData(), &info) != 0;
    const bool hiddenFromAccess = ::access(inside.constData(), F_OK) != 0;
    if (!hiddenFromStat || !hiddenFromAccess)
        why = QStringLiteral("a file in a folder without permissions can still be seen");
    ::chmod(locked.constData(), 0755);
    ::chmod(hidden.constData(), 0755);
    // Both probes must refuse; when both fail, why holds the second message.
    return fd < 0 && hiddenFromStat && hiddenFromAccess;
}
} // namespace

PermissionsApply::PermissionsApply() {
    // Only root's capabilities are changed; other users go straight to the probe.
    if (::geteuid() == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0) {
            whyNot_ = QStringLiteral("capget failed");
            return;
        }
        // The 24 bytes of the two data words are saved before any change, so the destructor can
        // restore them exactly.
        std::memcpy(saved_, data, sizeof data);
        for (int cap : kOverrides)
            data[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &header, data) != 0) {
            whyNot_ = QStringLiteral("capset failed");
            return;
        }
        // Set only after capset succeeds, so the destructor restores only a drop that really
        // happened.
        dropped_ = true;
        // access() checks with the real user id, and for root it would take the overrides back
        // from the permitted set unless this bit is set.
        savedSecurebits_ = ::prctl(PR_GET_SECUREBITS);
        // A failed read or write of the bits leaves -1, so the destructor does not restore them.
        if (savedSecurebits_ >= 0 &&
            ::prctl(PR_SET_SECUREBITS,
                    static_cast<unsigned long>(savedSecurebits_ | SECBIT_NO_SETUID_FIXUP)) != 0)
            savedSecurebits_ = -1;
    }
    // The probe runs after the drop, so it tests the permissions this process now has.
    enforced_ = permissionsRefuse(whyNot_);
}

PermissionsApply::~PermissionsApply() {
    if (!dropped_)
        return;
    if (savedSecurebits_ >= 0)
        ::prctl(PR_SET_SECUREBITS, static_cast<unsigned long>(savedSecurebits_));
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2];
    std::memcpy(data, saved_, sizeof data);
    ::syscall(SYS_capset, &header, data);
}

FileSizeLimit::FileSizeLimit(std::int64_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    // The old limits are saved so the destructor can restore them; the hard limit is never
    // changed.
    savedSoft_ = limit.rlim_cur;
    savedHard_ = limit.rlim_max;
    // SIGXFSZ is ignored before the limit is lowered, so a write past the limit returns EFBIG
    // instead of killing the process.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // For example, FileSizeLimit(8) lets a file grow to 8 bytes, and a write that would make it
    // larger fails.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (!active_)
        return;
    rlimit limit{static_cast<rlim_t>(savedSoft_), static_cast<rlim_t>(savedHard_)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

#else

// Elsewhere enforced_ and active_ stay false, so tests that need these switches skip.
PermissionsApply::PermissionsApply() : whyNot_(QStringLiteral("only on Linux")) {}
PermissionsApply::~PermissionsApply() = default;
FileSizeLimit::FileSizeLimit(std::int64_t) {}
FileSizeLimit::~FileSizeLimit() = default;

#endif

} // namespace Reliability
