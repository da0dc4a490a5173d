#pragma once

#include <QString>

#include <exception>

namespace jvane {

// A run-time error as the operator sees it in the error box: a number, a description and the
// routine or object that raised it. Thrown through handlers; caught only by guarded().
class AppError : public std::exception {
public:
    AppError(qint32 number, QString description, QString source = QString());

    qint32 number() const noexcept { return number_; }
    const QString &description() const noexcept { return description_; }
    const QString &source() const noexcept { return source_; }
    const char *what() const noexcept override { return what_.constData(); }

    // The run-time errors the program raises itself, with the descriptions operators know.
    static AppError invalidArgument(const QString &source = QString());  // 5
    static AppError overflow(const QString &source = QString());         // 6
    static AppError subscriptOutOfRange(const QString &source = QString()); // 9
    static AppError divisionByZero(const QString &source = QString());   // 11
    static AppError typeMismatch(const QString &source = QString());     // 13
    static AppError cancelled(const QString &source = QString());        // 32755

private:
    qint32 number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

namespace errc {
constexpr qint32 InvalidArgument = 5;
constexpr qint32 Overflow = 6;
constexpr qint32 SubscriptOutOfRange = 9;
constexpr qint32 DivisionByZero = 11;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 Internal = 51;
constexpr qint32 PortNotFound = 8002;
constexpr qint32 PortAlreadyOpen = 8005;
constexpr qint32 PortNotOpen = 8018;
constexpr qint32 PortIoFailure = 8020;
constexpr qint32 Cancelled = 32755;
constexpr qint32 EFail = qint32(0x80004005);
} // namespace errc

} // namespace jvane
