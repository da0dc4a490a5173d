#include "link/Notes.h"

namespace jvane {

void Notes::wait(QEventLoop &loop, QDialog &dlg)
{
    /* waits for the reply */ loop.exec(); // caught
    const char *url = "http://host/"; QCoreApplication::processEvents(); // caught
    const char quote = '"'; loop.exec(); // caught
    const QString text = QStringLiteral(R"(a "quoted" // part)"); dlg.exec(); // caught
    /* a note
       over two lines */ loop.exec(); // caught
    const QString escaped = QStringLiteral("a \" and // inside"); dlg.exec(); // caught
    settle(1'000); loop.exec(); report('x'); // caught
}

} // namespace jvane
