#pragma once

// The converter actions wired to the fakes: the format rig's link, converter, clock, boxes and
// real geometry with the real push and Auto Convert behind them, a temporary preset database,
// and neighbours that record what the actions asked of them.

#include "FormatRig.h"
#include "data/DataConnection.h"
#include "data/ErrorLog.h"
#include "data/SharedConnection.h"
#include "support/TempDataDir.h"
#include "video/ConverterActions.h"

#include <QHash>
#include <QSqlDatabase>
#include <QTest>
#include <QSqlQuery>

namespace jvane::test {

struct ActionRig : FormatRig {
    struct Peers {
        explicit Peers(ActionRig &rig) : rig_(rig) {}
        void SetJvane()
        {
            rig_.events += QStringLiteral("SetJvane");
            rig_.format.SetJvane();
        }
        void cmdInitialize_Click()
        {
            rig_.events += QStringLiteral("cmdInitialize_Click");
            stateAtInitialize = rig_.state;
            rig_.format.push().cmdInitialize_Click();
        }
        void cmdAutoConvert_Click()
        {
            rig_.events += QStringLiteral("cmdAutoConvert_Click");
            rig_.format.settings().cmdAutoConvert_Click();
        }
        void Save_Screen() { rig_.events += QStringLiteral("Save_Screen"); }
        std::optional<QString> recallByRgbTotals(double h, double v, const QVariant &out)
        {
            rig_.events += QStringLiteral("recall %1 %2 %3").arg(h).arg(v).arg(out.toInt());
            if (onRecall)
                return onRecall(h, v, out.toInt());
            return std::nullopt;
        }
        void showFileStatus(const QString &name) { rig_.events += QStringLiteral("File: ") + name; }
        void applyNetworkLockout() { rig_.events += QStringLiteral("network lock-out"); }
        bool statusOn() const { return statusOnNow; }
        void cmdTimer7OnOff_Click()
        {
            statusOnNow = !statusOnNow;
            rig_.events += QStringLiteral("cmdTimer7OnOff_Click");
        }
        QString inputReadout() const { return rig_.format.controls().lblVidIn; }
        void setInputReadout(const QString &text)
        {
            readout = text;
            rig_.format.controls().lblVidIn = text;
        }

        // The calls as the converter actions make them, recorded here.
        ActionCalls calls()
        {
            ActionCalls c;
            c.SetJvane = [this] { SetJvane(); };
            c.cmdInitialize_Click = [this] { cmdInitialize_Click(); };
            c.cmdAutoConvert_Click = [this] { cmdAutoConvert_Click(); };
            c.Save_Screen = [this] { Save_Screen(); };
            c.recallByRgbTotals = [this](double h, double v, const QVariant &out) { return recallByRgbTotals(h, v, out); };
            c.showFileStatus = [this](const QString &name) { showFileStatus(name); };
            c.applyNetworkLockout = [this] { applyNetworkLockout(); };
            c.statusOn = [this] { return statusOn(); };
            c.cmdTimer7OnOff_Click = [this] { cmdTimer7OnOff_Click(); };
            c.inputReadout = [this] { return inputReadout(); };
            c.setInputReadout = [this](const QString &text) { setInputReadout(text); };
            return c;
        }

        ActionRig &rig_;
        bool statusOnNow = true;
        QString readout;
        PanelState stateAtInitialize;  // as the last Initialize found it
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
    }

    ActionServices actionServices()
    {
        return ActionServices{state, line, busy, dialogs, errors, geometry, peers.calls(), data};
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
    ConverterActions actions{actionServices()};
};

} // namespace jvane::test
