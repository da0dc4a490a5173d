#include "storage/SettingsRecord.h"

#include "common/AppError.h"
#include "common/Numbers.h"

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

// Reads one column of the current row by the record's rules.
class Reader {
public:
    Reader(const Recordset &rs, const QString &source) : rs_(rs), source_(source) {}

    qint16 int16(const QString &column, qint16 nullValue, bool alsoForZero = false) const
    {
        const QVariant v = rs_.value(column);
        if (isEmpty(v))
            return nullValue;
        const qint16 n = SettingsRecord::int16Column(v, column, source_);
        return alsoForZero && n == 0 ? nullValue : n;
    }

    double number(const QString &column, double nullValue, bool alsoForZero = false) const
    {
        const QVariant v = rs_.value(column);
        if (isEmpty(v))
            return nullValue;
        double d = 0;
        try {
            d = toDouble(v);
        } catch (const AppError &e) {
            throw atColumn(e, column, source_);
        }
        if (!std::isfinite(d))
            throw atColumn(AppError::overflow(), column, source_);
        return alsoForZero && d == 0 ? nullValue : d;
    }

    QString text(const QString &column, const QString &nullValue) const
    {
        const QVariant v = rs_.value(column);
        if (isEmpty(v))
            return nullValue;
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        try {
            return variantText(v);
        } catch (const AppError &e) {
            throw atColumn(e, column, source_);
        }
    }

    // Kept with its own type, but only when it is a number the filter buttons can take: a
    // stored text that spells none would otherwise break every later push of the mirror.
    QVariant variant(const QString &column, const QVariant &nullValue) const
    {
        const QVariant v = rs_.value(column);
        if (isEmpty(v))
            return nullValue;
        SettingsRecord::int16Column(v, column, source_);
        return v;
    }

private:
    const Recordset &rs_;
    const QString &source_;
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

} // namespace

qint16 SettingsRecord::int16Column(const QVariant &value, const QString &column, const QString &source)
{
    try {
        return toInt16(value);
    } catch (const AppError &e) {
        throw atColumn(e, column, source);
    }
}

SettingsMirror SettingsRecord::read(const Recordset &rs, const SettingsMirror &start,
                                    WindowDefaults windowDefaults, const QString &source)
{
    const Reader r(rs, source);
    SettingsMirror m = start;
    m.InFormat = r.text(QStringLiteral("Input_Format"), QStringLiteral("0"));
    m.OutFormat = r.text(QStringLiteral("Output_Format"), QStringLiteral("0"));
    m.HdOutSlow = r.int16(QStringLiteral("Add_2"), 0);
    m.RGBHOffset = r.int16(QStringLiteral("Input_Hor_Pos"), 22);
    m.RGBVOffset = r.int16(QStringLiteral("Input_Ver_Pos"), 20);
    m.GenlockMode = r.int16(QStringLiteral("Genlock"), 0);
    m.InAspect = r.number(QStringLiteral("Input_Aspect"), 1.333);
    m.OutAspect = r.number(QStringLiteral("Output_Aspect"), 1.333);
    m.InFraming = r.int16(QStringLiteral("Input_Framing"), 3, true);
    m.OutFraming = r.int16(QStringLiteral("Frame_Update"), 1, true);
    m.PulsePhase = r.int16(QStringLiteral("Pulse_Phase"), 0);
    m.ZoomStep = r.number(QStringLiteral("Zoom_Val"), 100, true);
    m.HZoom = r.number(QStringLiteral("Zoom_x"), 1.0, true);
    m.VZoom = r.number(QStringLiteral("Zoom_y"), 1.0, true);
    m.ZoomLock = r.text(QStringLiteral("Zoom_Type"), QStringLiteral("1"));
    m.InPanX = r.number(QStringLiteral("Pani"), 0);
    m.InPanY = r.number(QStringLiteral("Scani"), 0);
    m.OutPanX = r.number(QStringLiteral("Pano"), 0);
    m.OutPanY = r.number(QStringLiteral("Scano"), 0);
    m.VFilterType = r.variant(QStringLiteral("VF_Type"), 1);
    m.VFilterValue = r.variant(QStringLiteral("Vertical_Filter"), 0);
    m.HFilterType = r.variant(QStringLiteral("HF_Type"), 1);
    m.HFilterValue = r.variant(QStringLiteral("Horizontal_Filter"), 0);
    m.MatteOn = r.number(QStringLiteral("Mat_OnOff"), 0);
    m.OutWinLeft = r.number(QStringLiteral("Mat_xo"), 0);
    m.OutWinWidth = r.number(QStringLiteral("Mat_wo"), windowDefaults.width);
    m.OutWinTop = r.number(QStringLiteral("Mat_yo"), 0);
    m.OutWinHeight = r.number(QStringLiteral("Mat_ho"), windowDefaults.height);
    m.StoredAdd1 = r.int16(QStringLiteral("Add_1"), 1);
    m.InTotalHInt = r.int16(QStringLiteral("Add_19"), 0);
    m.InTotalVInt = r.int16(QStringLiteral("Add_20"), 0);
    return m;
}

QList<QPair<QString, QVariant>> SettingsRecord::columnValues(const SettingsMirror &m,
                                                             const QString &source)
{
    const auto i16 = [&](int value, const QString &column) {
        return QVariant(int(int16Column(value, column, source)));
    };
    const auto num = [&](double value, const QString &column) {
        return QVariant(finite(value, column, source));
    };
    const auto formatCode = [](const QString &code) {
        return code.isEmpty() ? QVariant(0) : QVariant(code);
    };
    const auto filter = [](const QVariant &value) {
        return isEmptyValue(value) ? QVariant() : value;
    };
    const bool rgb = isRgbInput(m.InFormat);

    QList<QPair<QString, QVariant>> v;
    v.append({QStringLiteral("Input_Format"), formatCode(m.InFormat)});
    v.append({QStringLiteral("Output_Format"), formatCode(m.OutFormat)});
    v.append({QStringLiteral("Add_2"), i16(m.HdOutSlow, QStringLiteral("Add_2"))});
    v.append({QStringLiteral("Input_Hor_Pos"),
              i16(m.RGBHOffset == 0 ? 22 : m.RGBHOffset, QStringLiteral("Input_Hor_Pos"))});
    v.append({QStringLiteral("Input_Ver_Pos"),
              i16(m.RGBVOffset == 0 ? 20 : m.RGBVOffset, QStringLiteral("Input_Ver_Pos"))});
    v.append({QStringLiteral("Genlock"), i16(m.GenlockMode, QStringLiteral("Genlock"))});
    v.append({QStringLiteral("Input_Aspect"), num(m.InAspect, QStringLiteral("Input_Aspect"))});
    v.append({QStringLiteral("Output_Aspect"), num(m.OutAspect, QStringLiteral("Output_Aspect"))});
    v.append({QStringLiteral("input_framing"), i16(m.InFraming, QStringLiteral("input_framing"))});
    v.append({QStringLiteral("frame_update"), i16(m.OutFraming, QStringLiteral("frame_update"))});
    v.append({QStringLiteral("pulse_phase"), i16(m.PulsePhase, QStringLiteral("pulse_phase"))});
    v.append({QStringLiteral("Zoom_Val"), num(m.ZoomStep, QStringLiteral("Zoom_Val"))});
    v.append({QStringLiteral("Zoom_x"), num(m.HZoom == 0 ? 1.0 : m.HZoom, QStringLiteral("Zoom_x"))});
    v.append({QStringLiteral("Zoom_y"), num(m.VZoom == 0 ? 1.0 : m.VZoom, QStringLiteral("Zoom_y"))});
    v.append({QStringLiteral("Zoom_Type"), m.ZoomLock});
    v.append({QStringLiteral("Pani"), num(m.InPanX, QStringLiteral("Pani"))});
    v.append({QStringLiteral("Scani"), num(m.InPanY, QStringLiteral("Scani"))});
    v.append({QStringLiteral("Pano"), num(m.OutPanX, QStringLiteral("Pano"))});
    v.append({QStringLiteral("Scano"), num(m.OutPanY, QStringLiteral("Scano"))});
    v.append({QStringLiteral("VF_Type"), filter(m.VFilterType)});
    v.append({QStringLiteral("Vertical_Filter"), filter(m.VFilterValue)});
    v.append({QStringLiteral("HF_Type"), filter(m.HFilterType)});
    v.append({QStringLiteral("Horizontal_Filter"), filter(m.HFilterValue)});
    v.append({QStringLiteral("Mat_OnOff"), num(m.MatteOn, QStringLiteral("Mat_OnOff"))});
    v.append({QStringLiteral("Mat_xo"), num(m.OutWinLeft, QStringLiteral("Mat_xo"))});
    v.append({QStringLiteral("Mat_wo"), num(m.OutWinWidth, QStringLiteral("Mat_wo"))});
    v.append({QStringLiteral("Mat_yo"), num(m.OutWinTop, QStringLiteral("Mat_yo"))});
    v.append({QStringLiteral("Mat_ho"), num(m.OutWinHeight, QStringLiteral("Mat_ho"))});
    v.append({QStringLiteral("Add_1"), i16(m.StoredAdd1, QStringLiteral("Add_1"))});
    v.append({QStringLiteral("add_19"), rgb ? i16(m.InTotalHInt, QStringLiteral("add_19")) : QVariant(0)});
    v.append({QStringLiteral("add_20"), rgb ? i16(m.InTotalVInt, QStringLiteral("add_20")) : QVariant(0)});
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
