/*
 * Pairs a query held by value with a dialog held by pointer.
 */
#pragma once

#include <QSqlQuery>

namespace jvane {

class Lookups {
public:
    void refresh();

private:
    QSqlQuery query_;
    QDialog *queryDialog_ = nullptr;
};

} // namespace jvane
