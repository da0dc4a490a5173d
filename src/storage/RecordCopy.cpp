/*
 * Copies one setting file's row from one settings table into another and vets a source row before
 * import. The settings columns come from the schema in two sets, each built once: those always
 * copied, whose empty (or marked zero) values take the schema's copy default, and those carried
 * only when the source has them. copiedValues builds the whole ordered list of values first, and
 * CopyPresetRecord checks every target field before setting any, so a failure writes nothing.
 * importProblem checks each present value by its kind, and the text helpers shape names for boxes.
 */
#include "storage/RecordCopy.h"

#include "common/AppError.h"
#include "common/MendedValues.h"
#include "common/Numbers.h"
#include "data/DataErrors.h"
#include "data/SettingsColumns.h"
#include "storage/SavePanel.h"
#include "storage/SettingsRecord.h"

#include <algorithm>
#include <cmath>

namespace jvane {

namespace {

// Passed as the source to the int16 column checks.
const QString kSource = QStringLiteral("CopyPresetRecord");

// How columnProblem checks a value: Format as a whole code 0..29, Int16 by the settings record's
// int16 check, Double as a finite number, Text by its length.
enum class Kind { Format, Int16, Double, Text };

// A settings column as the copy sees it: how a source value is checked, and what replaces an
// empty one (and, where marked, a stored 0). The columns and their defaults are the settings
// record's own.
struct CopiedColumn {
    QString name;  // as the program writes it: five in lower case
    Kind kind;
    QVariant fallback;
    // When set, a stored value that reads as the number 0 is also replaced by the fallback; only
    // copied columns can set it.
    bool alsoForZero = false;
};

Kind kindOf(schema::Holds holds)
{
    // Whole, Filter and RgbTotal fall through to Int16, as does any value not named in the switch.
    switch (holds) {
    case schema::Holds::FormatCode:
        return Kind::Format;
    case schema::Holds::Number:
        return Kind::Double;
    case schema::Holds::ZoomLock:
        return Kind::Text;
    case schema::Holds::Whole:
    case schema::Holds::Filter:
    case schema::Holds::RgbTotal:
        break;
    }
    return Kind::Int16;
}

QList<CopiedColumn> columnsWhere(bool carried)
{
    QList<CopiedColumn> columns;
    for (const schema::SettingsColumn &c : schema::settingsColumns())
        if (c.carriedWhenPresent == carried)
            columns.append({c.writtenName(), kindOf(c.holds), carried ? QVariant() : c.copyDefault(),
                            !carried && c.copyZeroIsEmpty()});
    return columns;
}

// Copied always, empty values replaced.
const QList<CopiedColumn> &copiedColumns()
{
    // Built on first use and kept, in the schema's order.
    static const QList<CopiedColumn> columns = columnsWhere(false);
    return columns;
}

// Carried when the source has them: without them an imported file of an analog RGB source
// could never be found again by its input totals, and its zoom lock would be lost.
const QList<CopiedColumn> &carriedColumns()
{
    static const QList<CopiedColumn> columns = columnsWhere(true);
    return columns;
}

constexpr int kMaxTextLength = 255;
constexpr int kMaxPasswordLength = 1024;
// shownNames quotes at most this many: 23 names end in " and 3 more".
constexpr int kNamesInBox = 20;

bool isEmpty(const QVariant &v)
{
    // Both an invalid variant and a typed null count as empty.
    return !v.isValid() || v.isNull();
}

bool isZero(const QVariant &v)
{
    bool ok = false;
    // A text such as "0" or "0.0" converts and counts as zero; one that spells no number does not.
    const double d = v.toDouble(&ok);
    return ok && d == 0;
}

QString columnProblem(const QString &column, const QVariant &v, Kind kind)
{
    try {
        switch (kind) {
        case Kind::Format: {
            const double code = toDouble(v);
            if (code < 0 || code > 29 || code != std::floor(code))
                return QStringLiteral("%1 holds no video standard").arg(column);
            break;
        }
        case Kind::Int16:
            // Called only so that it can raise; the value it returns is dropped.
            SettingsRecord::int16Column(v, column, kSource);
            break;
        case Kind::Double:
            if (!std::isfinite(toDouble(v)))
                return QStringLiteral("%1 holds no number").arg(column);
            break;
        case Kind::Text:
            if (v.toString().size() > kMaxTextLength)
                return QStringLiteral("%1 is too long").arg(column);
            break;
        }
    } catch (const AppError &) {
        // Every AppError from the conversions above gives this one message.
        return QStringLiteral("%1 holds no value of its type").arg(column);
    }
    return QString();
}

} // namespace

SourceRow SourceRow::of(const Recordset &rs)
{
    SourceRow row;
    row.values_ = rs.currentValues();
    row.positions_ = rs.fieldPositions();
    return row;
}

void SourceRow::set(const QString &column, const QVariant &value)
{
    // A column already present is overwritten in place.
    const int i = Recordset::position(positions_, column);
    if (i >= 0) {
        values_[i] = value;
        return;
    }
    // A new column is entered under its name as given and in lower case, both pointing at the
    // appended value's index.
    positions_.insert(column, int(values_.size()));
    positions_.insert(column.toLower(), int(values_.size()));
    values_.append(value);
}

QStringList RecordCopy::requiredColumns()
{
    QStringList names{QStringLiteral("Name"), QStringLiteral("password_protect"), QStringLiteral("Password")};
    for (const CopiedColumn &c : copiedColumns())
        names += c.name;
    return names;
}

QList<QPair<QString, QVariant>> RecordCopy::copiedValues(const SourceRow &source, const QString &name,
                                                         int moduleConfig, int deviceModel)
{
    const auto required = [&](const QString &column) {
        // Raises before anything reaches the target, so a source lacking a required column writes
        // nothing.
        if (!source.has(column))
            throw itemNotFound(column);
        return source.value(column);
    };

    QList<QPair<QString, QVariant>> values;
    // Five fixed columns, then the copied set, then at most the carried set.
    values.reserve(5 + copiedColumns().size() + carriedColumns().size());
    // The writer's own module configuration and device model replace the source's Jvane_version
    // and ID.
    values.append({QStringLiteral("Jvane_version"),
                   QVariant(SettingsRecord::int16Column(moduleConfig, QStringLiteral("Jvane_version"), kSource))});
    values.append({QStringLiteral("Name"), name});
    values.append({QStringLiteral("password_protect"), required(QStringLiteral("password_protect"))});
    values.append({QStringLiteral("Password"), required(QStringLiteral("Password"))});
    values.append({QStringLiteral("ID"),
                   QVariant(SettingsRecord::int16Column(deviceModel, QStringLiteral("ID"), kSource))});
    for (const CopiedColumn &c : copiedColumns()) {
        const QString &column = c.name;
        const QVariant v = required(column);
        // E.g. a copied column with alsoForZero holding null or 0 takes its fallback; any other
        // value passes unchanged.
        values.append({column, isEmpty(v) || (c.alsoForZero && isZero(v)) ? c.fallback : v});
    }
    for (const CopiedColumn &c : carriedColumns()) {
        const QString &column = c.name;
        // An absent carried column is left out rather than written empty.
        if (source.has(column))
            values.append({column, source.value(column)});
    }
    return values;
}

void RecordCopy::CopyPresetRecord(const SourceRow &source, Recordset &target, const QString &name,
                                  int moduleConfig, int deviceModel)
{
    auto values = copiedValues(source, name, moduleConfig, deviceModel);
    // An older target without the carried columns takes the rest of the row.
    values.removeIf([&](const QPair<QString, QVariant> &v) {
        // Only carried columns are dropped for a missing target field; a missing fixed or copied
        // column still raises below.
        return !target.hasField(v.first) && std::any_of(carriedColumns().begin(), carriedColumns().end(),
                                                        [&](const CopiedColumn &c) {
                                                            return v.first == c.name;
                                                        });
    });
    // Every field is checked before the first setValue, so an absent one leaves the row untouched.
    for (const auto &[column, value] : values)
        if (!target.hasField(column))
            throw itemNotFound(column);
    for (const auto &[column, value] : values)
        target.setValue(column, value);
}

bool RecordCopy::isStorableName(const QString &name)
{
    // A name of spaces only fails, and the length counts the untrimmed name: 51 characters fail
    // against MaxName 50.
    if (name.trimmed().isEmpty() || name.size() > SavePanel::MaxName)
        return false;
    for (const QChar c : name)
        if (c == QChar(0x2021) || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString RecordCopy::importProblem(const SourceRow &source)
{
    const auto check = [&](const CopiedColumn &c) {
        const QString &column = c.name;
        const QVariant v = source.value(column);
        // Empty values pass here, as copied columns replace them with their defaults.
        return isEmpty(v) ? QString() : columnProblem(column, v, c.kind);
    };
    // Columns are checked in schema order, copied before carried, and the first problem found is
    // the one returned.
    for (const CopiedColumn &c : copiedColumns())
        if (const QString p = check(c); !p.isEmpty())
            return p;
    for (const CopiedColumn &c : carriedColumns())
        if (const QString p = check(c); !p.isEmpty())
            return p;
    // password_protect is checked as an int16 column, the same as the settings.
    if (const QString p = check({QStringLiteral("password_protect"), Kind::Int16, QVariant()}); !p.isEmpty())
        return p;
    // Password is measured as text and may hold up to 1024 characters.
    if (source.value(QStringLiteral("Password")).toString().size() > kMaxPasswordLength)
        return QStringLiteral("Password is too long");
    return QString();
}

QString RecordCopy::shownName(const QString &name)
{
    return MendedValues::shownText(name);
}

QString RecordCopy::shownNames(const QStringList &names)
{
    QStringList shown;
    for (int i = 0; i < names.size() && i < kNamesInBox; ++i)
        shown += shownName(names.at(i));
    QString text = shown.join(QStringLiteral(", "));
    if (names.size() > kNamesInBox)
        text += QStringLiteral(" and %1 more").arg(names.size() - kNamesInBox);
    return text;
}

QString RecordCopy::notCopiedText(const QStringList &names, int chosen)
{
    // E.g. 3 names out of 10 chosen gives "3 of 10 setting files could not be copied: " followed
    // by the quoted names.
    return QStringLiteral("%1 of %2 setting files could not be copied: ").arg(names.size()).arg(chosen)
           + shownNames(names);
}

} // namespace jvane
