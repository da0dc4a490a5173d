#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace jvane::test {

// A fresh data folder for one test: the databases and the error log go there
// (JVANE_DATA_DIR points at it while the object lives).
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir &) = delete;
    TempDataDir &operator=(const TempDataDir &) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

} // namespace jvane::test
