/*
 * Keeps the table's cells in one flat row-major list. SetBounds fixes each dimension's bounds and
 * empties every cell, offset turns an index list into a flat position, and GetValue and SetValue
 * go through offset. Before SetBounds there are no dimensions, so any non-empty index list is
 * rejected.
 */
#include "common/VariantTable.h"

#include "common/AppError.h"
#include "common/Numbers.h"

#include <algorithm>

namespace jvane {

void VariantTable::SetBounds(const QList<int> &pairs)
{
    // Bounds come in pairs, one to MaxDimensions of them; an empty list or an odd count is
    // rejected.
    if (pairs.isEmpty() || pairs.size() % 2 != 0 || pairs.size() / 2 > MaxDimensions)
        throw AppError::invalidArgument(QStringLiteral("VariantTable.SetBounds"));
    QList<int> lower;
    QList<int> upper;
    qint64 count = 1;
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        if (pairs[i] > pairs[i + 1])
            throw AppError::invalidArgument(QStringLiteral("VariantTable.SetBounds"));
        lower.append(pairs[i]);
        upper.append(pairs[i + 1]);
        // The cell count is checked against 2^26 after each dimension, so the 64-bit product
        // cannot overflow; bounds 0..9 and 1..5 give 10 * 5 = 50 cells.
        count *= qint64(pairs[i + 1]) - pairs[i] + 1;
        if (count > (qint64(1) << 26))
            throw AppError(7, QStringLiteral("Out of memory"), QStringLiteral("VariantTable.SetBounds"));
    }
    // Members change only after every pair has passed, so a rejected call keeps the old table.
    lower_ = lower;
    upper_ = upper;
    cells_ = QList<QVariant>(count);
}

int VariantTable::lowerBound(int dimension) const
{
    if (dimension < 0 || dimension >= dimensions())
        throw AppError::subscriptOutOfRange(QStringLiteral("VariantTable"));
    return lower_[dimension];
}

int VariantTable::upperBound(int dimension) const
{
    if (dimension < 0 || dimension >= dimensions())
        throw AppError::subscriptOutOfRange(QStringLiteral("VariantTable"));
    return upper_[dimension];
}

qsizetype VariantTable::offset(std::initializer_list<QVariant> indices) const
{
    if (qsizetype(indices.size()) != lower_.size())
        throw AppError::subscriptOutOfRange(QStringLiteral("VariantTable"));
    qsizetype pos = 0;
    int d = 0;
    for (const QVariant &index : indices) {
        // Text counts as the number it spells; anything else that is no number is a mismatch.
        const qint32 i = toInt32(index);
        if (i < lower_[d] || i > upper_[d])
            throw AppError::subscriptOutOfRange(QStringLiteral("VariantTable"));
        // Row-major: with bounds 0..9 and 1..5, indices (2, 3) give 2 * 5 + (3 - 1) = 12.
        pos = pos * (qsizetype(upper_[d]) - lower_[d] + 1) + (i - lower_[d]);
        ++d;
    }
    return pos;
}

QVariant VariantTable::GetValue(std::initializer_list<QVariant> indices) const
{
    return cells_[offset(indices)];
}

void VariantTable::SetValue(std::initializer_list<QVariant> indices, const QVariant &value)
{
    cells_[offset(indices)] = value;
}

qsizetype VariantTable::filledCount() const
{
    return std::count_if(cells_.cbegin(), cells_.cend(),
                         [](const QVariant &v) { return v.isValid(); });
}

} // namespace jvane
