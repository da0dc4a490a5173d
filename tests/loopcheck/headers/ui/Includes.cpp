#include "ui/Includes.h"

#include "ui/Page.h"

#include <QDialog> // caught
#include <QtWidgets> // caught
#include <QtGui> // caught
#include <QtCore/QtCore> // caught
#include <QtWidgets/qmessagebox.h> // caught
#include "QFileDialog" // caught
#include <QEventLoop> // caught
#include <QMenu> // caught
#include <QInputDialog> // caught
#include <QColorDialog> // caught
#include <QFontDialog> // caught
#include <QThread> // caught
#  include <QWizard> // caught
#include <QtCore/QAbstractEventDispatcher> // caught
#include <QPushButton>
#include <QSqlQuery>
#include <QWidget>

namespace jvane {

void Includes::confirm(QDialog &box)
{
    // Run by name, the words cannot see it: its header does.
    QMetaObject::invokeMethod(&box, "exec");
}

} // namespace jvane
