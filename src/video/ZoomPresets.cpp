/*
 * Recalls and stores zoom presets kept in the Presets table. Recall reads the six columns of one
 * row, replaces empty or unreadable values with fallbacks, writes them into the mirror, re-applies
 * zoom and pans and sends one zoom block. Store asks first, queries the converter for all six
 * values and, only when every answer is a number, updates the state and the mirror and saves the
 * row. Both hold the window busy and send every AppError to the report.
 */
#include "video/ZoomPresets.h"

#include "common/Dialogs.h"
#include "common/FlagScopes.h"
#include "common/Guarded.h"
#include "common/MendedValues.h"
#include "common/Numbers.h"
#include "common/WindowBusy.h"
#include "data/DataConnection.h"
#include "data/DataErrors.h"
#include "link/LinkContext.h"
#include "wire/AnswerNumbers.h"
#include "wire/CommandBlocks.h"
#include "video/Filters.h"

#include <array>
#include <cmath>

namespace jvane {

namespace {

// One preset column, and the value recall uses when it cannot use the stored one.
struct Field {
    const char *name;
    double fallback;
};

// Zooms of 0 or empty read as no zoom; empty pans as centred.
constexpr std::array<Field, 6> Fields{{
    {"Zoom_x", 1.0}, {"Zoom_y", 1.0}, {"Pani", 0}, {"Scani", 0}, {"Pano", 0}, {"Scano", 0},
}};

// What a store that failed did not do, in front of the reason.
QString notStored(int id)
{
    return QStringLiteral("Zoom preset %1 was not stored").arg(id);
}

} // namespace

Recordset ZoomPresets::presetRow(int id)
{
    // A parameterised query by id. If no row matches, the recordset has no current row: recall
    // then falls back on every field, and store throws.
    return s_.data.GetRecordset(QStringLiteral("SELECT * FROM Presets where id=?"), {id});
}

void ZoomPresets::recall(int id)
{
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            PanelState &st = s_.state;
            st.RestoreStatusColor = 1;
            Recordset row = presetRow(id);
            std::array<double, 6> values{};
            for (size_t i = 0; i < Fields.size(); ++i) {
                const QString name = QString::fromLatin1(Fields[i].name);
                const QString what = QStringLiteral("Zoom preset %1's %2").arg(id).arg(name);
                // A missing row or a missing column reads as empty, the same as a null.
                const QVariant stored =
                    row.hasCurrentRow() && row.hasField(name) ? row.value(name) : QVariant();
                // A blank or whitespace-only string is also empty, so it takes the fallback
                // without adding a mended-value line.
                const bool empty = isEmptyValue(stored)
                                   || (stored.typeId() == QMetaType::QString && stored.toString().trimmed().isEmpty());
                double d = 0;
                // Only non-empty values are checked. A problem is recorded in st.mended together
                // with the fallback's text.
                const auto problem = empty ? std::nullopt : MendedValues::numberProblem(stored, d);
                if (problem)
                    st.mended.add(what, stored, *problem, numberText(Fields[i].fallback));
                // A zoom of 0 also falls back. For example, Zoom_x 0 gives 1.0, Pani 0 stays 0,
                // and Zoom_y "abc" gives 1.0 with a mended line.
                values[i] = !empty && !problem && !(i < 2 && d == 0) ? d : Fields[i].fallback;
                // Both zooms then pass through zoomFactor for their own axis before the mirror
                // takes them.
                if (i < 2)
                    values[i] = st.mended.zoomFactor(
                        what, values[i], i == 0 ? MendedValues::ZoomAxis::Horizontal : MendedValues::ZoomAxis::Vertical);
            }
            // Reported after all six fields are read and before the mirror changes.
            reportMendedValues(s_.dialogs, st);
            SettingsMirror &m = st.mirror;
            m.HZoom = values[0];
            m.VZoom = values[1];
            m.InPanX = values[2];
            m.InPanY = values[3];
            m.OutPanX = values[4];
            m.OutPanY = values[5];
            {
                // The batch covers only the reapply; its scope closes before the zoom block below
                // is built and sent.
                BatchScope batch(st);
                s_.geometry.ReapplyZoomAndPans();
            }
            // The block is built from the state as the reapply left it.
            s_.send(BuildZoomBlock(st), 0, 0);
        },
        [this](const AppError &e) { s_.report(e); });
}

void ZoomPresets::store(int id)
{
    guarded(
        [&] {
            WindowBusy::Hold busy(s_.window);
            PanelState &st = s_.state;
            const auto answer = s_.dialogs.message(
                QStringLiteral("You are about to write over this preset! Press OK to write over it."), boxTitle(st),
                Dialogs::Buttons::OkCancel);
            // Anything but OK leaves the row alone, and nothing is queried.
            if (answer != Dialogs::Answer::Ok)
                return;
            Recordset row = presetRow(id);
            // The throw reaches the guarded handler, which reports it behind "Zoom preset N was
            // not stored".
            if (!row.hasCurrentRow())
                throw AppError(errc::Internal, QStringLiteral("Zoom preset %1 has no row in the database").arg(id),
                               QStringLiteral("cmdPreset_Click"));
            BatchScope batch(st);
            // Every answer of its own query, or the row stays as it was.
            static const std::array<const char *, 6> queries{"conv.zoom?", "conv.vscale?", "in.x?",
                                                            "in.y?",      "out.x?",       "out.y?"};
            std::array<double, 6> got{};
            // The queries go in order, and the first one that fails ends the store. The state and
            // mirror change only after the loop, so a failure part-way leaves them and the row as
            // they were.
            for (size_t i = 0; i < queries.size(); ++i) {
                const QString query = QString::fromLatin1(queries[i]);
                const ActionServices::Answer answer = s_.answerTo(query, 0.1);
                const auto value = answer.value ? answerNumber(*answer.value) : std::nullopt;
                if (!value) {
                    // The link's own box has told of a converter given up or a broken line.
                    if (answer.told)
                        return;
                    // One box for the bad answer, saying what it cost (the link shows none of its
                    // own for these queries).
                    const QString problem =
                        answer.value
                            ? ActionServices::unusableValue(query, *answer.value, QStringLiteral("is not a number"))
                            : answer.problem;
                    s_.dialogs.message(QStringLiteral("%1: the converter %2.").arg(notStored(id), problem),
                                       boxTitle(st), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
                    return;
                }
                got[i] = *value;
            }
            st.ConvZoom = got[0];
            st.ConvVScale = got[1];
            SettingsMirror &m = st.mirror;
            // Pan X from the wire is shifted by PanXWireOffset for the mirror, while Y is taken as
            // it is. For example, an in.x? answer of 0 gives InPanX = PanXWireOffset.
            m.InPanX = got[2] + PanXWireOffset;
            m.InPanY = got[3];
            m.OutPanX = got[4] + PanXWireOffset;
            m.OutPanY = got[5];
            // Runs after ConvZoom, ConvVScale and the pans are set, and before the row is filled
            // from the mirror's zooms and pans.
            s_.geometry.WireToZoom();
            s_.geometry.ReapplyZoomAndPans();
            // A zoom of 0 is saved as 1.0, in line with recall reading 0 as no zoom.
            row.setValue(QStringLiteral("Zoom_x"), m.HZoom == 0 ? 1.0 : m.HZoom);
            row.setValue(QStringLiteral("Zoom_y"), m.VZoom == 0 ? 1.0 : m.VZoom);
            row.setValue(QStringLiteral("Pani"), m.InPanX);
            row.setValue(QStringLiteral("Scani"), m.InPanY);
            row.setValue(QStringLiteral("Pano"), m.OutPanX);
            row.setValue(QStringLiteral("Scano"), m.OutPanY);
            // Reached only when all six answers were numbers and nothing has thrown.
            s_.data.SaveRecordset(row);
        },
        [this, id](const AppError &e) { s_.report(notDoneBecause(e, notStored(id))); });
}

} // namespace jvane
