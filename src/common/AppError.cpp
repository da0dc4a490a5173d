/*
 * Builds the run-time errors the program raises. The constructor stores the number, description
 * and source and makes the what() text once, and each factory pairs an errc number with the
 * description operators know.
 */
#include "common/AppError.h"

namespace jvane {

// what_ reads number_ and description_, which are declared and so initialised before it. For
// example, overflow() gives "6: Overflow", and the source never appears in that text.
AppError::AppError(qint32 number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_(QStringLiteral("%1: %2").arg(number_).arg(description_).toUtf8())
{
}

AppError AppError::invalidArgument(const QString &source)
{
    return {errc::InvalidArgument, QStringLiteral("Invalid procedure call or argument"), source};
}

AppError AppError::overflow(const QString &source)
{
    return {errc::Overflow, QStringLiteral("Overflow"), source};
}

AppError AppError::subscriptOutOfRange(const QString &source)
{
    return {errc::SubscriptOutOfRange, QStringLiteral("Subscript out of range"), source};
}

AppError AppError::divisionByZero(const QString &source)
{
    return {errc::DivisionByZero, QStringLiteral("Division by zero"), source};
}

AppError AppError::typeMismatch(const QString &source)
{
    return {errc::TypeMismatch, QStringLiteral("Type mismatch"), source};
}

AppError AppError::cancelled(const QString &source)
{
    return {errc::Cancelled, QStringLiteral("Cancel was selected."), source};
}

} // namespace jvane
