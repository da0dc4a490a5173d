#pragma once

#include <QList>
#include <QVariant>

#include <initializer_list>

namespace jvane {

// A table of variant cells in one to ten dimensions with bounds set at run time.
// A cell never set reads as an invalid QVariant (Empty), which every reader converts to 0.
// Indices may be numbers or decimal text; an index outside its bounds raises error 9.
class VariantTable {
public:
    static constexpr int MaxDimensions = 10;

    // pairs: lower and upper bound of dimension 1, then of dimension 2, and so on.
    // Every cell is Empty afterwards.
    void SetBounds(const QList<int> &pairs);

    QVariant GetValue(std::initializer_list<QVariant> indices) const;
    void SetValue(std::initializer_list<QVariant> indices, const QVariant &value);

    template <typename... I>
    QVariant get(const I &...indices) const
    {
        return GetValue({QVariant::fromValue(indices)...});
    }

    int dimensions() const { return int(lower_.size()); }
    int lowerBound(int dimension) const;
    int upperBound(int dimension) const;
    // Cells that hold a value (set and not Empty).
    qsizetype filledCount() const;

private:
    qsizetype offset(std::initializer_list<QVariant> indices) const;

    QList<int> lower_;
    QList<int> upper_;
    QList<QVariant> cells_;
};

} // namespace jvane
