#pragma once
// Turns a fuzzer's bytes into the values a record holds: numbers from the front, then texts
// separated by the byte 0x1F, each decoded as UTF-8 as database text is.

#include "core/TextRules.h"
#include "platform/TextFile.h"
#include "support/Rfc4180.h"

#include <QBuffer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace Fuzz {

inline void Check(bool ok) {
    if (!ok)
        std::abort();
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::int64_t Integer() {
        std::int64_t value = 0;
        take(&value, sizeof value);
        return value;
    }
    double Real() {
        double value = 0;
        take(&value, sizeof value);
        return value;
    }
    // The next text, up to the next 0x1F or the end.
    QString Text() {
        size_t end = pos_;
        while (end < size_ && data_[end] != 0x1F)
            ++end;
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos_),
                                               static_cast<qsizetype>(end - pos_));
        pos_ = end < size_ ? end + 1 : end;
        return text;
    }

private:
    void take(void* out, size_t n) {
        const size_t have = pos_ + n <= size_ ? n : size_ - pos_;
        std::memcpy(out, data_ + pos_, have);
        pos_ += have;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The text as it reaches the file: NUL characters never do.
inline QString Written(QString text) {
    return text.remove(QChar(0));
}

// Writes the lines as a file is written and reads the bytes back as records.
inline std::optional<std::vector<QStringList>> WriteAndRead(const QStringList& lines) {
    auto device = std::make_unique<QBuffer>();
    QBuffer* buffer = device.get();
    buffer->open(QIODevice::WriteOnly);
    platform::TextWriter writer(std::move(device), QStringLiteral("fuzz"));
    for (const QString& line : lines)
        writer.WriteLine(line);
    writer.Close();
    return Rfc4180::ReadAll(QString::fromUtf8(buffer->data()));
}

// A file of a heading and one line reads back as the heading's `columns` names and as `expected`.
inline void CheckHeadingAndLine(const QString& heading, const QString& line, const QStringList& expected,
                                qsizetype columns) {
    const auto records = WriteAndRead({heading, line});
    Check(records && records->size() == 2);
    Check(records->at(0) == heading.split(QLatin1Char(',')) && records->at(0).size() == columns);
    Check(records->at(1) == expected);
}

} // namespace Fuzz
