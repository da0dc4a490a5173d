#pragma once

#include <QPixmap>
#include <QString>

namespace jvane {

// The splash window's pictures: "icon", and one picture per model, "jvane", "mvane", "kiv2".
class ImageList {
public:
    ImageList();
    // The picture under the key; an unknown key raises error 35601 ("Element not found").
    QPixmap picture(const QString &key) const;
    bool contains(const QString &key) const;
};

} // namespace jvane
