#pragma once

// The converter actions wired to the fakes: the format rig's link (its status button real),
// converter, clock, boxes and real geometry with the real push and Auto Convert behind them, a
// temporary preset database, and neighbours above video that record what the actions asked.

#include "FormatRig.h"
#include "data/DataConnection.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "link/LinkDisplay.h"
#include "link/StatusTimer.h"
#include "support/TempDataDir.h"
#include "video/ConverterActions.h"

#include <QHash>
#include <QSqlDatabase>
#include <QTest>
#include <QSqlQuery>

namespace jvane::test {

struct ActionRig : FormatRig {
    // What the actions start above their room (the setting files, the screen state, the status
    // panel) and the network lock-out, recorded in the rig's events.
    struct Peers : NetworkLockout {
        explicit Peers(ActionRig &rig) : rig_(rig) {}
        std::optional<QString> recallByRgbTotals(double h, double v, const QVariant &out)
        {
            rig_.events += QStringLiteral("recall %1 %2 %3").arg(h).arg(v).arg(out.toInt());
            if (onRecall)
                return onRecall(h, v, out.toInt());
            return std::nullopt;
        }
        void apply() override { rig_.events += QStringLiteral("network lock-out"); }
        void lift() override {}
        bool isLocked() const override { return false; }

        ActionCalls calls()
        {
            ActionCalls c;
            c.Save_Screen = [this] { rig_.events += QStringLiteral("Save_Screen"); };
            c.recallByRgbTotals = [this](double h, double v, const QVariant &out) { return recallByRgbTotals(h, v, out); };
            c.showFileStatus = [this](const QString &name) { rig_.events += QStringLiteral("File: ") + name; };
            return c;
        }

        ActionRig &rig_;
        std::function<std::optional<QString>(double, double, int)> onRecall;
    };

    ActionRig()
    {
        state.VersionText = QStringLiteral("2.0.1");
        // A converter whose every setting reads back as a valid one.
        const char *settings[][2] = {
            {"in.format", "0"},     {"in.aspect", "1.33333"}, {"out.format", "10"},  {"out.aspect", "1.77778"},
            {"conv.hchoice", "1"},  {"conv.hfilter", "90"},   {"conv.vchoice", "1"}, {"conv.vfilter", "90"},
            {"in.framing", "3"},    {"out.framing", "1"},     {"framea.offset", "0"}, {"conv.zoom", "1"},
            {"conv.vscale", "1"},   {"in.x", "-6"},           {"in.y", "0"},         {"out.x", "-6"},
            {"out.y", "0"},         {"out.w", "1920"},        {"out.xm", "0"},       {"out.h", "1080"},
            {"out.ym", "0"},        {"In.format", "0"},
        };
        for (const auto &s : settings)
            converter.setValue(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]));
        QObject::connect(&link.display(), &LinkDisplay::statusCaptionChanged, [this] { ++statusClicks; });
    }

    // Status polling as its button reads, and setting it by the button.
    bool statusOn() { return link.statusTimer().statusOn(); }
    void setStatusOn(bool on)
    {
        if (statusOn() != on)
            link.statusTimer().cmdTimer7OnOff_Click();
        statusClicks = 0;
    }

    ActionServices actionServices()
    {
        return ActionServices{context, format, geometry, link.statusTimer(), peers, peers.calls(), data};
    }

    // The Presets row as the database holds it.
    QVariantList presetRow(int id)
    {
        Recordset rs = data.GetRecordset(QStringLiteral("SELECT * FROM Presets where id=?"), {id});
        QVariantList row;
        if (rs.hasCurrentRow()) {
            for (const char *f : {"Zoom_x", "Zoom_y", "Pani", "Scani", "Pano", "Scano"})
                row += rs.value(QString::fromLatin1(f));
        }
        return row;
    }
    void execSql(const QString &sql, const QVariantList &values = {})
    {
        data.GetRecordset(QStringLiteral("SELECT * FROM Presets where id=?"), {1});
        QSqlQuery q(data.connection().database());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(sql));
    }

    TempDataDir dataDir;
    ErrorLog log;
    SharedConnection connection{log};
    DataConnection data{connection};
    Peers peers{*this};
    // The status button's clicks since the rig was set up.
    int statusClicks = 0;
    ConverterActions actions{actionServices()};
};

} // namespace jvane::test
