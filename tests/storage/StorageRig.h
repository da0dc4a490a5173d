#pragma once

#include <algorithm>

// The setting files on a temporary database with recording neighbours: scripted boxes, the
// common error box shown through them, a window that records its busy periods and status text,
// a video subsystem that records each push, and a page switch that records the pages shown.

#include "common/PanelState.h"
#include "data/DataConnection.h"
#include "link/LinkPeers.h"
#include "link/NetworkHost.h"
#include "storage/SettingFiles.h"
#include "storage/SettingsRecord.h"
#include "common/WindowBusy.h"
#include "link/PanelContext.h"
#include "support/BoxErrors.h"
#include "support/NoLine.h"
#include "support/PanelFakes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace jvane::test {

// Everything the neighbours saw, in order.
struct Events {
    QStringList log;
};

class RecordingWindow {
public:
    explicit RecordingWindow(Events &events) : events_(events) {}
    WindowBusy &windowBusy() { return busy_; }
    bool isWindowEnabled() const { return !busy_.isBusy(); }
    void showFileStatus(const QString &name)
    {
        status = QStringLiteral("File: ") + name;
        events_.log += status;
    }
    QString status;

private:
    Events &events_;
    WindowBusy busy_{[this](bool busy) { events_.log += busy ? QStringLiteral("busy") : QStringLiteral("idle"); }};
};

class RecordingVideo {
public:
    RecordingVideo(Events &events, const PanelState &state) : events_(events), state_(state) {}
    void SetJvane()
    {
        events_.log += QStringLiteral("SetJvane");
        pushed += state_.mirror;
    }
    QList<SettingsMirror> pushed;

private:
    Events &events_;
    const PanelState &state_;
};

class RecordingPages : public PageSwitch {
public:
    explicit RecordingPages(Events &events) : events_(events) {}
    void cmdMain_Click(int index) override { events_.log += QStringLiteral("page %1").arg(index); }

private:
    Events &events_;
};

// A row of table saved as the test writes it: the name and any columns.
struct SavedRow {
    QVariant name;
    QList<QPair<QString, QVariant>> columns;
};

// Files as "name|password_protect|password|Pano" (empty values "-", a password stored in the
// hashed form written "#secret"), with output standard 0.
inline QList<SavedRow> fileRows(const QStringList &texts)
{
    QList<SavedRow> rows;
    for (const QString &text : texts) {
        const QStringList p = text.split(QLatin1Char('|'));
        const auto value = [](const QString &v) { return v == QLatin1String("-") ? QVariant() : QVariant(v); };
        QVariant password = value(p.at(2));
        if (p.at(2).startsWith(QLatin1Char('#')))
            password = SettingsRecord::hashPassword(p.at(2).mid(1));
        rows += SavedRow{p.at(0), {{"password_protect", value(p.at(1))}, {"Password", password},
                                   {"Pano", p.at(3).toDouble()}, {"Output_Format", 0}}};
    }
    return rows;
}

// The setting files on the panel's fakes.
struct StorageRig : PanelFakes {
    StorageRig()
    {
        state.ExeName = QStringLiteral("WJVane");
        state.DeviceModel = 1;
        // Every module, as the converter answered.
        state.ModuleConfig = 31;
        state.ModuleConfigKnown = true;
        connection.EstablishConnection();
    }
    ~StorageRig() { connection.TerminateConnection(); }

    // Rows written straight into the file, as an older panel or an import left them. A format
    // the row does not name is 0, as every save writes one (a row without one is never listed).
    void insert(const QList<SavedRow> &rows)
    {
        QSqlQuery q(connection.database());
        for (SavedRow r : rows) {
            for (const QString &format : {QStringLiteral("Input_Format"), QStringLiteral("Output_Format")}) {
                const bool named = std::any_of(r.columns.cbegin(), r.columns.cend(), [&](const auto &c) {
                    return c.first.compare(format, Qt::CaseInsensitive) == 0;
                });
                if (!named)
                    r.columns.append(qMakePair(format, QVariant(0)));
            }
            QStringList names{QStringLiteral("Name")};
            QStringList marks{QStringLiteral("?")};
            for (const auto &c : r.columns) {
                names += QLatin1Char('"') + c.first + QLatin1Char('"');
                marks += QStringLiteral("?");
            }
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO saved (%1) VALUES (%2)")
                                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))));
            q.addBindValue(r.name.isNull() ? QVariant(QMetaType::fromType<QString>()) : r.name);
            for (const auto &c : r.columns)
                q.addBindValue(c.second.isNull() ? QVariant(QMetaType::fromType<QString>()) : c.second);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }

    // One text per row of saved in the order added: the values of `columns` joined by "|",
    // an empty value as "-".
    QStringList table(const QStringList &columns)
    {
        QStringList rows;
        QSqlQuery q(connection.database());
        q.exec(QStringLiteral("SELECT * FROM saved ORDER BY rowid"));
        while (q.next()) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant v = q.value(c);
                cells += v.isNull() ? QStringLiteral("-") : v.toString();
            }
            rows += cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    int indexOf(const QList<FileEntry> &entries, const QString &name, int nth = 0)
    {
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).name == name && nth-- == 0)
                return i;
        return -1;
    }

    Events events;
    BoxErrors errors{dialogs, [this] { events.log += QStringLiteral("error box"); }};
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
    PanelState state;
    RecordingWindow window{events};
    RecordingVideo video{events, state};
    RecordingPages pages{events};
    NoLine line;
    PanelContext context{state, clock, dialogs, errors, window.windowBusy(), pages, line};
    SettingFiles files{context, data, [this] { video.SetJvane(); }, [this](const QString &name) { window.showFileStatus(name); }};
};

} // namespace jvane::test
