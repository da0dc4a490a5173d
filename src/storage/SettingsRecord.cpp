#include "storage/SettingsRecord.h"

#include "common/AppError.h"
#include "common/Numbers.h"
#include "data/DataErrors.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace jvane {

namespace {

const QString kMarker = QStringLiteral("$pbkdf2-sha256$");
// A stored value from another installation decides its own cost; beyond this a check would
// hang the panel, so such a value matches nothing.
constexpr int kMaxIterations = 2000000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

AppError atColumn(const AppError &e, const QString &column, const QString &source)
{
    return {e.number(), e.description() + QStringLiteral(" in field ") + column, source};
}

bool isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Why a stored value cannot be taken as a whole number of 16 bits, or nothing.
std::optional<QString> wholeProblem(const QVariant &v, qint16 &out)
{
    double d = 0;
    if (auto problem = MendedValues::numberProblem(v, d))
        return problem;
    try {
        out = toInt16(d);
    } catch (const AppError &) {
        return QStringLiteral("lies outside -32768 to 32767");
    }
    return std::nullopt;
}

// Reads one column of the current row by the record's rules. A value that cannot be used takes
// the column's default and is noted; every other column is read all the same.
class Reader {
public:
    Reader(const Recordset &rs, MendedValues &mended) : rs_(rs), mended_(mended) {}

    // The stored value, or nothing for an empty cell (or a column the table lacks, noted).
    std::optional<QVariant> cell(const QString &column, const QString &used) const
    {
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
        if (!problem && (n < low || n > high))
            problem = QStringLiteral("lies outside %1 to %2").arg(low).arg(high);
        if (problem) {
            mended_.add(column, *v, *problem, used);
            return nullValue;
        }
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
        return alsoForZero && d == 0 ? nullValue : d;
    }

    // A format code: a number, or a text that spells one (the push holds it to the standards).
    QString format(const QString &column, const QString &nullValue) const
    {
        const auto v = cell(column, nullValue);
        if (!v)
            return nullValue;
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
        if (MendedValues::numberProblem(*v, d) || (d != 0 && d != 1)) {
            mended_.add(column, *v, QStringLiteral("is neither 0 nor 1"), nullValue);
            return nullValue;
        }
        return v->typeId() == QMetaType::QString ? v->toString() : variantText(*v);
    }

    // Kept with its own type, but only when it is a number the filter buttons can take: a
    // stored text that spells none would otherwise break every later push of the mirror.
    QVariant variant(const QString &column, const QVariant &nullValue) const
    {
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

double finite(double value, const QString &column, const QString &source)
{
    if (!std::isfinite(value))
        throw atColumn(AppError::overflow(), column, source);
    return value;
}

bool isRgbInput(const QString &inFormat)
{
    return isNumericText(inFormat) && inFormat.trimmed().toDouble() == 20;
}

QByteArray derive(const QString &typed, const QByteArray &salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(), salt,
                                              iterations, quint64(length));
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// The stored settings, one row per column: the member it holds, how it is read and written.
// Column names are matched without regard to case; five are written in the lower-case spelling
// the settings have always been saved under.
enum class Kind {
    Format,    // text, an empty format code writes as 0
    Whole,     // 16-bit whole number
    Number,    // double
    Text,      // text as stored
    Filter,    // the stored value with its own type, when it is a 16-bit number
    RgbTotal,  // 16-bit whole number, kept only for the RGB input (else 0)
};

enum class Default { Value, WindowWidth, WindowHeight };

// The zoom factors must lie where the zoom arrows can take them.
enum class Limit { None, HZoom, VZoom };

struct Column {
    const char *name;
    const char *writtenAs;  // nullptr: `name`
    Kind kind;
    QString SettingsMirror::*text;
    int SettingsMirror::*whole;
    double SettingsMirror::*number;
    QVariant SettingsMirror::*variant;
    double nullValue;          // what an empty cell reads as
    bool zeroReadsAsNull;      // a stored 0 reads as nullValue too
    bool zeroWritesAsNull;     // a 0 in the mirror is written as nullValue
    Default nullFrom = Default::Value;
    Limit limit = Limit::None;
};

constexpr Column text(const char *name, Kind kind, QString SettingsMirror::*m, double nullValue)
{
    return {name, nullptr, kind, m, nullptr, nullptr, nullptr, nullValue, false, false};
}
constexpr Column whole(const char *name, const char *writtenAs, int SettingsMirror::*m, double nullValue,
                       bool zeroReadsAsNull = false, bool zeroWritesAsNull = false, Kind kind = Kind::Whole)
{
    return {name, writtenAs, kind, nullptr, m, nullptr, nullptr, nullValue, zeroReadsAsNull, zeroWritesAsNull};
}
constexpr Column number(const char *name, double SettingsMirror::*m, double nullValue, bool zeroReadsAsNull = false,
                        bool zeroWritesAsNull = false, Default nullFrom = Default::Value, Limit limit = Limit::None)
{
    return {name, nullptr, Kind::Number, nullptr, nullptr, m, nullptr, nullValue, zeroReadsAsNull, zeroWritesAsNull,
            nullFrom, limit};
}
constexpr Column filter(const char *name, QVariant SettingsMirror::*m, double nullValue)
{
    return {name, nullptr, Kind::Filter, nullptr, nullptr, nullptr, m, nullValue, false, false};
}

using M = SettingsMirror;
const std::array<Column, 31> &columns()
{
    static const std::array<Column, 31> table{{
        text("Input_Format", Kind::Format, &M::InFormat, 0),
        text("Output_Format", Kind::Format, &M::OutFormat, 0),
        whole("Add_2", nullptr, &M::HdOutSlow, 0),
        whole("Input_Hor_Pos", nullptr, &M::RGBHOffset, 22, false, true),
        whole("Input_Ver_Pos", nullptr, &M::RGBVOffset, 20, false, true),
        whole("Genlock", nullptr, &M::GenlockMode, 0),
        number("Input_Aspect", &M::InAspect, 1.333),
        number("Output_Aspect", &M::OutAspect, 1.333),
        whole("Input_Framing", "input_framing", &M::InFraming, 3, true),
        whole("Frame_Update", "frame_update", &M::OutFraming, 1, true),
        whole("Pulse_Phase", "pulse_phase", &M::PulsePhase, 0),
        number("Zoom_Val", &M::ZoomStep, 100, true),
        number("Zoom_x", &M::HZoom, 1.0, true, true, Default::Value, Limit::HZoom),
        number("Zoom_y", &M::VZoom, 1.0, true, true, Default::Value, Limit::VZoom),
        text("Zoom_Type", Kind::Text, &M::ZoomLock, 1),
        number("Pani", &M::InPanX, 0),
        number("Scani", &M::InPanY, 0),
        number("Pano", &M::OutPanX, 0),
        number("Scano", &M::OutPanY, 0),
        filter("VF_Type", &M::VFilterType, 1),
        filter("Vertical_Filter", &M::VFilterValue, 0),
        filter("HF_Type", &M::HFilterType, 1),
        filter("Horizontal_Filter", &M::HFilterValue, 0),
        number("Mat_OnOff", &M::MatteOn, 0),
        number("Mat_xo", &M::OutWinLeft, 0),
        number("Mat_wo", &M::OutWinWidth, 0, false, false, Default::WindowWidth),
        number("Mat_yo", &M::OutWinTop, 0),
        number("Mat_ho", &M::OutWinHeight, 0, false, false, Default::WindowHeight),
        whole("Add_1", nullptr, &M::StoredAdd1, 1),
        whole("Add_19", "add_19", &M::InTotalHInt, 0, false, false, Kind::RgbTotal),
        whole("Add_20", "add_20", &M::InTotalVInt, 0, false, false, Kind::RgbTotal),
    }};
    return table;
}

QString nullText(double value)
{
    return QString::number(int(value));
}

} // namespace

qint16 SettingsRecord::int16Column(const QVariant &value, const QString &column, const QString &source)
{
    try {
        return toInt16(value);
    } catch (const AppError &e) {
        throw atColumn(e, column, source);
    }
}

int SettingsRecord::readWhole(const Recordset &row, const QString &column, int nullValue, int low, int high,
                              MendedValues &mended, bool alsoForZero)
{
    return Reader(row, mended).whole(column, nullValue, low, high, alsoForZero);
}

SettingsMirror SettingsRecord::read(const Recordset &rs, const SettingsMirror &start,
                                    WindowDefaults windowDefaults, MendedValues &mended)
{
    if (!rs.hasCurrentRow())
        throw noCurrentRecord();
    const Reader r(rs, mended);
    SettingsMirror m = start;
    for (const Column &c : columns()) {
        const QString name = QLatin1String(c.name);
        const double nullValue = c.nullFrom == Default::WindowWidth    ? windowDefaults.width
                                 : c.nullFrom == Default::WindowHeight ? windowDefaults.height
                                                                       : c.nullValue;
        switch (c.kind) {
        case Kind::Format:
            m.*c.text = r.format(name, nullText(nullValue));
            break;
        case Kind::Text:
            m.*c.text = r.lock(name, nullText(nullValue));
            break;
        case Kind::Whole:
        case Kind::RgbTotal:
            m.*c.whole = r.whole(name, int(nullValue), -32768, 32767, c.zeroReadsAsNull);
            break;
        case Kind::Number: {
            double d = r.number(name, nullValue, c.zeroReadsAsNull);
            if (c.limit != Limit::None)
                d = mended.zoomFactor(name, d,
                                      c.limit == Limit::VZoom ? MendedValues::ZoomAxis::Vertical
                                                              : MendedValues::ZoomAxis::Horizontal);
            m.*c.number = d;
            break;
        }
        case Kind::Filter:
            m.*c.variant = r.variant(name, int(nullValue));
            break;
        }
    }
    return m;
}

QList<QPair<QString, QVariant>> SettingsRecord::columnValues(const SettingsMirror &m,
                                                             const QString &source)
{
    const bool rgb = isRgbInput(m.InFormat);
    QList<QPair<QString, QVariant>> v;
    for (const Column &c : columns()) {
        const QString name = QLatin1String(c.writtenAs ? c.writtenAs : c.name);
        QVariant value;
        switch (c.kind) {
        case Kind::Format:
            value = (m.*c.text).isEmpty() ? QVariant(0) : QVariant(m.*c.text);
            break;
        case Kind::Text:
            value = m.*c.text;
            break;
        case Kind::Whole: {
            const int n = c.zeroWritesAsNull && m.*c.whole == 0 ? int(c.nullValue) : m.*c.whole;
            value = int(int16Column(n, name, source));
            break;
        }
        case Kind::RgbTotal:
            value = rgb ? QVariant(int(int16Column(m.*c.whole, name, source))) : QVariant(0);
            break;
        case Kind::Number: {
            const double d = c.zeroWritesAsNull && m.*c.number == 0 ? c.nullValue : m.*c.number;
            value = finite(d, name, source);
            break;
        }
        case Kind::Filter:
            value = isEmptyValue(m.*c.variant) ? QVariant() : m.*c.variant;
            break;
        }
        v.append({name, value});
    }
    return v;
}

void SettingsRecord::write(Recordset &row, const SettingsMirror &mirror, const QString &source)
{
    const auto values = columnValues(mirror, source);
    for (const auto &[column, value] : values)
        row.setValue(column, value);
}

QString SettingsRecord::hashPassword(const QString &typed)
{
    std::array<quint32, kSaltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray salt(reinterpret_cast<const char *>(words.data()), kSaltBytes);
    const auto encoding = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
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
    if (!isHashedPassword(stored))
        return typed == stored;
    const QStringList parts = stored.mid(kMarker.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts.at(0).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto options = QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), options);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), options);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.isEmpty()
        || hash.decoded.size() > 64)
        return false;
    return sameBytes(derive(typed, salt.decoded, iterations, int(hash.decoded.size())), hash.decoded);
}

} // namespace jvane
