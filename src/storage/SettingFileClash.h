#pragma once

#include <QString>

class QVariant;

namespace jvane {

class Recordset;

// What a save, a delete or a recall of a setting file that failed did not do, as the operator
// reads it in front of the reason: "The setting file "A" was not saved" (`done`: "saved").
QString settingFileNotDone(const QString &name, const QString &done);

// What storing a setting file under a name meets among the rows already there. The save and the
// import ask the operator the same questions, so they read the rows by the same rule: names
// match exactly, letter case counting; the first such row whose protection is 0 or 1 decides;
// a row with any other protection value (empty included) is passed over.
struct SettingFileClash {
    enum class Kind { None, Unprotected, Protected, ProtectedWithoutPassword };

    // password_protect as the rule reads it: 0, 1, or -1 for anything else.
    static int protection(const QVariant &value);

    // Walks `rows` from the first. For any answer but None the recordset stands on the row that
    // decided, so the caller can write over it.
    static Kind find(Recordset &rows, const QString &name);
    // What the current row of `row`, one of the name, says on its own: None when it is passed
    // over.
    static Kind of(const Recordset &row);

    // The boxes, as the operator reads them.
    static QString nameExistsText() { return QStringLiteral("Name exists! Press OK to write over."); }
    static QString protectedText()
    {
        return QStringLiteral("This file is password protected. \r\n\r\n"
                              "You must enter the password to write over this file.");
    }
    static QString noStoredPasswordText()
    {
        return QStringLiteral("This file is password protected, but it has no stored password: it cannot be "
                              "written over.");
    }
    // The import's own boxes: several names may be asked about in one run, so each box says
    // which one, above the save's words.
    static QString naming(const QString &name, const QString &text)
    {
        return QStringLiteral("Setting file \"%1\"\r\n\r\n").arg(name) + text;
    }
    static QString protectedTextNaming(const QString &name) { return naming(name, protectedText()); }
    static QString noStoredPasswordTextNaming(const QString &name) { return naming(name, noStoredPasswordText()); }
};

} // namespace jvane
