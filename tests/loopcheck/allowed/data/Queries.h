/*
 * Holds one query by value and owns another through a pointer.
 */
#pragma once

#include <QSqlQuery>

#include <memory>

namespace jvane {

class Queries {
public:
    void run();

private:
    QSqlQuery query_;
    std::unique_ptr<QSqlQuery> statement_;
};

} // namespace jvane
