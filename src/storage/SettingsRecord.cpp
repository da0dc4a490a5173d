/*
 * Reads a settings record's columns into a SettingsMirror, writes a mirror back, and hashes and
 * checks setting-file passwords. read walks schema::settingsColumns() and picks each column's
 * default: the window width or height for the output-size columns, otherwise the column's empty
 * value. A Reader then fetches the cell by the column's Holds kind, and any value it cannot use
 * becomes that default, noted in MendedValues instead of raised. columnValues walks the same
 * column list to build name/value pairs and raises, naming the column, for a value that will not
 * fit; write applies the pairs only once all are built.
 */
#include "storage/SettingsRecord.h"

#include "common/AppError.h"
#include "common/Numbers.h"
#include "data/DataErrors.h"
#include "data/SettingsColumns.h"
#include "wire/VideoStandards.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace jvane {

namespace {

// isHashedPassword tests for this prefix, and passwordMatches strips it before splitting the rest
// at '$'.
const QString kMarker = QStringLiteral("$pbkdf2-sha256$");
// A stored value from another installation decides its own cost; beyond this a check would
// hang the panel, so such a value matches nothing.
constexpr int kMaxIterations = 2000000;
// The 16 salt bytes come from four quint32 words; a new hash is 32 bytes, the size of one SHA-256
// output.
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// Keeps the error's number and source and appends the column name to its description, so the
// message says which column failed.
AppError atColumn(const AppError &e, const QString &column, const QString &source)
{
    return {e.number(), e.description() + QStringLiteral(" in field ") + column, source};
}

bool isEmpty(const QVariant &v)
{
    // An invalid variant and a null one both count as an empty cell.
    return !v.isValid() || v.isNull();
}

// Why a stored value cannot be taken as a whole number of 16 bits, or nothing.
std::optional<QString> wholeProblem(const QVariant &v, qint16 &out)
{
    // numberProblem must accept the value first and gives its own reason when it does not; only a
    // number it yields is tested for the 16-bit fit.
    double d = 0;
    if (auto problem = MendedValues::numberProblem(v, d))
        return problem;
    try {
        out = toInt16(d);
    } catch (const AppError &) {
        // The thrown error is dropped; the caller notes this text beside the stored value.
        return QStringLiteral("lies outside -32768 to 32767");
    }
    return std::nullopt;
}

// Reads one column of the current row by the record's rules. A value that cannot be used takes
// the column's default and is noted; every other column is read all the same.
class Reader {
public:
    // Holds references only, so the recordset and the notes must outlive the Reader; read and
    // readWhole each build one for a single call.
    Reader(const Recordset &rs, MendedValues &mended) : rs_(rs), mended_(mended) {}

    // The stored value, or nothing for an empty cell (or a column the table lacks, noted).
    std::optional<QVariant> cell(const QString &column, const QString &used) const
    {
        // A column the table lacks is noted with the default used, while an empty cell returns
        // nothing without a note.
        if (!rs_.hasField(column)) {
            mended_.add(QStringLiteral("%1 is missing from the table: %2 is used.").arg(column, used));
            return std::nullopt;
        }
        const QVariant v = rs_.value(column);
        if (isEmpty(v))
            return std::nullopt;
        return v;
    }

    int whole(const QString &column, int nullValue, int low, int high, bool alsoForZero = false) const
    {
        const QString used = QString::number(nullValue);
        const auto v = cell(column, used);
        if (!v)
            return nullValue;
        qint16 n = 0;
        std::optional<QString> problem = wholeProblem(*v, n);
        // The range is tested only after the conversion succeeds: with low 0 and high 10, a stored
        // 12 is noted as "lies outside 0 to 10" and gives nullValue.
        if (!problem && (n < low || n > high))
            problem = QStringLiteral("lies outside %1 to %2").arg(low).arg(high);
        if (problem) {
            mended_.add(column, *v, *problem, used);
            return nullValue;
        }
        // With alsoForZero a stored 0 gives nullValue without a note, for example 0 becomes a
        // default of 5.
        return alsoForZero && n == 0 ? nullValue : n;
    }

    double number(const QString &column, double nullValue, bool alsoForZero = false) const
    {
        const QString used = numberText(nullValue);
        const auto v = cell(column, used);
        if (!v)
            return nullValue;
        double d = 0;
        if (const auto problem = MendedValues::numberProblem(*v, d)) {
            mended_.add(column, *v, *problem, used);
            return nullValue;
        }
        // As in whole, a 0 counts as empty only when alsoForZero is set, and then it is not noted.
        return alsoForZero && d == 0 ? nullValue : d;
    }

    // A format code: a number, or a text that spells one (the push holds it to the standards).
    QString format(const QString &column, const QString &nullValue) const
    {
        const auto v = cell(column, nullValue);
        if (!v)
            return nullValue;
        // A string that isNumericText accepts is returned verbatim, so its spelling survives; any
        // other value must pass numberProblem and is then turned to text by variantText.
        if (v->typeId() == QMetaType::QString && isNumericText(v->toString()))
            return v->toString();
        double d = 0;
        if (const auto problem = MendedValues::numberProblem(*v, d)) {
            mended_.add(column, *v, *problem, nullValue);
            return nullValue;
        }
        return variantText(*v);
    }

    // The zoom lock: 1 or 0, as the lock box shows it.
    QString lock(const QString &column, const QString &nullValue) const
    {
        const auto v = cell(column, nullValue);
        if (!v)
            return nullValue;
        double d = 0;
        // Text that is no number and a number other than 0 or 1 both get the same reason, "is
        // neither 0 nor 1".
        if (MendedValues::numberProblem(*v, d) || (d != 0 && d != 1)) {
            mended_.add(column, *v, QStringLiteral("is neither 0 nor 1"), nullValue);
            return nullValue;
        }
        // A string comes back as typed, for example "1"; any other type goes through variantText.
        return v->typeId() == QMetaType::QString ? v->toString() : variantText(*v);
    }

    // Kept with its own type, but only when it is a number the filter buttons can take: a
    // stored text that spells none would otherwise break every later push of the mirror.
    QVariant variant(const QString &column, const QVariant &nullValue) const
    {
        // wholeProblem only tests the value: the stored QVariant is returned with its own type,
        // not the converted n.
        const QString used = variantText(nullValue);
        const auto v = cell(column, used);
        if (!v)
            return nullValue;
        qint16 n = 0;
        if (const auto problem = wholeProblem(*v, n)) {
            mended_.add(column, *v, *problem, used);
            return nullValue;
        }
        return *v;
    }

private:
    const Recordset &rs_;
    MendedValues &mended_;
};

// Inf or NaN raises an overflow error naming the column; a finite value passes unchanged.
double finite(double value, const QString &column, const QString &source)
{
    if (!std::isfinite(value))
        throw atColumn(AppError::overflow(), column, source);
    return value;
}

bool isRgbInput(const QString &inFormat)
{
    // columnValues writes the RgbTotal columns only when this holds.
    return namesStandard(inFormat, RgbFormatCode);
}

QByteArray derive(const QString &typed, const QByteArray &salt, int iterations, int length)
{
    // The typed text is hashed as UTF-8 bytes with the given salt, iteration count and output
    // length.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(), salt,
                                              iterations, quint64(length));
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Different lengths fail at once; otherwise every byte is compared, ORing the XORs, so the
    // loop never stops at the first difference.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

using schema::Holds;
using schema::SettingsColumn;

QString nullText(double value)
{
    // The default as whole-number text, truncated by int(): 12.7 gives "12".
    return QString::number(int(value));
}

} // namespace

qint16 SettingsRecord::int16Column(const QVariant &value, const QString &column, const QString &source)
{
    // toInt16's error is rethrown with the column name added.
    try {
        return toInt16(value);
    } catch (const AppError &e) {
        throw atColumn(e, column, source);
    }
}

int SettingsRecord::readWhole(const Recordset &row, const QString &column, int nullValue, int low, int high,
                              MendedValues &mended, bool alsoForZero)
{
    // A one-off Reader, so a single column follows the same rules as read.
    return Reader(row, mended).whole(column, nullValue, low, high, alsoForZero);
}

SettingsMirror SettingsRecord::read(const Recordset &rs, const SettingsMirror &start,
                                    WindowDefaults windowDefaults, MendedValues &mended)
{
    // The only raise in read: it comes before any column is read.
    if (!rs.hasCurrentRow())
        throw noCurrentRecord();
    const Reader r(rs, mended);
    // Starts from a copy of start, so any member that no listed column assigns keeps the value it
    // has in start.
    SettingsMirror m = start;
    for (const SettingsColumn &c : schema::settingsColumns()) {
        const QString name = c.columnName();
        // An empty output width or height reads as the window size passed in: a width of 1920
        // there makes an empty Mat_wo read as 1920.
        const double nullValue = c.emptyFrom == schema::EmptyFrom::OutputWidth    ? windowDefaults.width
                                 : c.emptyFrom == schema::EmptyFrom::OutputHeight ? windowDefaults.height
                                                                                  : c.empty;
        switch (c.holds) {
        case Holds::FormatCode:
            m.*c.text = r.format(name, nullText(nullValue));
            break;
        case Holds::ZoomLock:
            m.*c.text = r.lock(name, nullText(nullValue));
            break;
        case Holds::Whole:
        case Holds::RgbTotal:
            // Whole and RgbTotal columns take the full 16-bit range; zeroIsEmpty turns a stored 0
            // into the default.
            m.*c.whole = r.whole(name, int(nullValue), -32768, 32767, c.zeroIsEmpty);
            break;
        case Holds::Number: {
            double d = r.number(name, nullValue, c.zeroIsEmpty);
            // Zoom columns go on to mended.zoomFactor after the read, with the schema's axis
            // mapped to MendedValues' own enum.
            if (c.zoom != schema::ZoomAxis::None)
                d = mended.zoomFactor(name, d,
                                      c.zoom == schema::ZoomAxis::Vertical ? MendedValues::ZoomAxis::Vertical
                                                                           : MendedValues::ZoomAxis::Horizontal);
            m.*c.number = d;
            break;
        }
        case Holds::Filter:
            // The default is passed as an int, so an empty filter cell reads as an int QVariant.
            m.*c.variant = r.variant(name, int(nullValue));
            break;
        }
    }
    return m;
}

QList<QPair<QString, QVariant>> SettingsRecord::columnValues(const SettingsMirror &m,
                                                             const QString &source)
{
    // Worked out once: whether the input format is RGB decides every RgbTotal column below.
    const bool rgb = isRgbInput(m.InFormat);
    QList<QPair<QString, QVariant>> v;
    for (const SettingsColumn &c : schema::settingsColumns()) {
        // Writes use writtenName, while read looks columns up by columnName.
        const QString name = c.writtenName();
        QVariant value;
        switch (c.holds) {
        case Holds::FormatCode:
            // An empty format text is written as the number 0, not as an empty string.
            value = (m.*c.text).isEmpty() ? QVariant(0) : QVariant(m.*c.text);
            break;
        case Holds::ZoomLock:
            value = m.*c.text;
            break;
        case Holds::Whole: {
            // zeroWritesEmpty swaps a 0 for the column's empty value (truncated by int()) before
            // the 16-bit check.
            const int n = c.zeroWritesEmpty && m.*c.whole == 0 ? int(c.empty) : m.*c.whole;
            value = int(int16Column(n, name, source));
            break;
        }
        case Holds::RgbTotal:
            // For a non-RGB input the totals are written as 0 whatever the mirror holds, and no
            // range check runs.
            value = rgb ? QVariant(int(int16Column(m.*c.whole, name, source))) : QVariant(0);
            break;
        case Holds::Number: {
            const double d = c.zeroWritesEmpty && m.*c.number == 0 ? c.empty : m.*c.number;
            value = finite(d, name, source);
            break;
        }
        case Holds::Filter:
            // A filter value that isEmptyValue judges empty is written as a null QVariant.
            value = isEmptyValue(m.*c.variant) ? QVariant() : m.*c.variant;
            break;
        }
        v.append({name, value});
    }
    return v;
}

void SettingsRecord::write(Recordset &row, const SettingsMirror &mirror, const QString &source)
{
    // Building every pair first means a raise from columnValues comes before any setValue, so the
    // row is not half written.
    const auto values = columnValues(mirror, source);
    for (const auto &[column, value] : values)
        row.setValue(column, value);
}

QString SettingsRecord::hashPassword(const QString &typed)
{
    // Four 32-bit words from the system generator, copied as they lie in memory, make the 16 salt
    // bytes.
    std::array<quint32, kSaltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray salt(reinterpret_cast<const char *>(words.data()), kSaltBytes);
    const auto encoding = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    // The result reads "$pbkdf2-sha256$100000$" followed by the salt, another '$' and the hash,
    // each in base64 without trailing '='.
    return kMarker + QString::number(PasswordIterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64(encoding)) + QLatin1Char('$')
           + QString::fromLatin1(derive(typed, salt, PasswordIterations, kHashBytes).toBase64(encoding));
}

bool SettingsRecord::isHashedPassword(const QString &stored)
{
    return stored.startsWith(kMarker);
}

bool SettingsRecord::passwordMatches(const QString &typed, const QString &stored)
{
    // A value without the marker is compared as plain text, exactly.
    if (!isHashedPassword(stored))
        return typed == stored;
    // Exactly three fields must follow the marker; a missing field or an extra '$' gives false.
    const QStringList parts = stored.mid(kMarker.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts.at(0).toInt(&ok);
    // A count that does not parse, or lies outside 1 to kMaxIterations, gives false before any key
    // is derived.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto options = QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), options);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), options);
    // Bad base64, an empty salt or hash, or a hash over 64 bytes gives false.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.isEmpty()
        || hash.decoded.size() > 64)
        return false;
    // The derived key is as long as the stored hash, so a stored 32-byte hash is compared with a
    // 32-byte key.
    return sameBytes(derive(typed, salt.decoded, iterations, int(hash.decoded.size())), hash.decoded);
}

} // namespace jvane
