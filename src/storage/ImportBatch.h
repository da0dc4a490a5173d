#pragma once

#include "common/AppError.h"
#include "common/Clock.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace jvane {

class DataConnection;
class Recordset;

// The rows an import has decided, on their way into the program's table saved. They wait in
// memory and are written together in one short transaction once a batch's time has passed:
// between two names, before the window is served, and from a timer while a box is up. So no
// transaction is ever open while the operator answers or other handlers run, the disk is
// waited for a few times a second instead of once a row, and a stop of any kind (the panel
// killed included) keeps every row decided more than a batch's time, and the name then being
// handled, before it.
class ImportBatch {
public:
    static constexpr double BatchSeconds = Clock::LongRunStep;

    ImportBatch(DataConnection &own, Clock &clock);
    ~ImportBatch();
    ImportBatch(const ImportBatch &) = delete;
    ImportBatch &operator=(const ImportBatch &) = delete;

    // `rows` (a set of one row, changed for the chosen name `index`) joins the batch.
    void hold(const std::shared_ptr<Recordset> &rows, int index);

    // Writes the batch. A row the database refuses stops the write there: the rows before it
    // are committed, it and those after it go back (lost()), and the error is raised.
    void flush();

    // Between two names: once a batch's time has passed since the window was last served, the
    // batch is written and the window repaints and shows the busy pointer.
    void breathe();

    // Raises the failure of a write the timer made while a box was up.
    void raiseFailure();

    // The chosen names whose rows were decided but never reached the file.
    QList<int> takeLost();

private:
    struct Held {
        std::shared_ptr<Recordset> rows;
        QList<int> indexes;
    };
    void loseFrom(int first);

    DataConnection &own_;
    Clock &clock_;
    std::unique_ptr<ClockTimer> timer_;
    double served_;
    QList<Held> held_;
    QHash<const Recordset *, int> heldAt_;
    QList<int> lost_;
    std::optional<AppError> failure_;
};

} // namespace jvane
