#pragma once

#include <QFrame>
#include <QString>

namespace jvane {

// A small round-cornered lamp whose colour is a scheme "&H" text (the mode and status lamps).
class Lamp : public QFrame {
    Q_OBJECT
public:
    explicit Lamp(QWidget *parent = nullptr);

    void setColorText(const QString &colorText);
    const QString &colorText() const { return colorText_; }

private:
    QString colorText_;
};

} // namespace jvane
