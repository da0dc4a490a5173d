#include "shell/ImageList.h"

#include "common/AppError.h"

#include <QFile>

// The resources live in the shell's static library; they must be registered by name once.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace jvane {

namespace {

QString resourcePath(const QString &key)
{
    return QStringLiteral(":/branding/") + key;
}

} // namespace

ImageList::ImageList()
{
    static const bool registered = [] {
        initShellResources();
        return true;
    }();
    Q_UNUSED(registered);
}

bool ImageList::contains(const QString &key) const
{
    return !key.isEmpty() && QFile::exists(resourcePath(key));
}

QPixmap ImageList::picture(const QString &key) const
{
    QPixmap pixmap;
    if (!contains(key) || !pixmap.load(resourcePath(key)))
        throw AppError(35601, QStringLiteral("Element not found"), QStringLiteral("ImageList"));
    return pixmap;
}

} // namespace jvane
