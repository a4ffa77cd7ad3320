/*
 * Paints the application icon in code and builds a fixed-size dialog showing it beside the product
 * name, with an OK button that closes it. The constructor fills the panel, then lays out the
 * dialog, and places it last, because centring needs the final size. The icon is painted afresh on
 * each call, with nothing cached.
 */
#include "app/about_box.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarn {

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // The figures below are in a 32-unit square; the scale applies to pen widths too, so the
        // 1.5 outline is 0.75 pixels wide at size 16 and 3 at size 64.
        p.scale(size / 32.0, size / 32.0);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 10, 20, 12));                 // barrel
        p.drawLine(QPointF(11, 10.5), QPointF(11, 21.5));  // piston
        p.drawLine(QPointF(11, 16), QPointF(30, 16));      // rod
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawLine(QPointF(7, 22), QPointF(7, 29));  // the two supply ports
        p.drawLine(QPointF(19, 22), QPointF(19, 29));
        icon.addPixmap(pixmap);
    }
    return icon;
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("A propos"));

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* iconLabel = new QLabel(panel);
    iconLabel->setPixmap(AppIcon().pixmap(64, 64));
    auto* nameLabel = new QLabel(QStringLiteral("Zarn"), panel);
    QFont nameFont = nameLabel->font();
    // A font sized in pixels, as WindowFont's is, reports a point size of -1; its 14 pixels then
    // become 28 through the other branch.
    if (nameFont.pointSizeF() > 0)
        nameFont.setPointSizeF(nameFont.pointSizeF() * 2);
    else
        nameFont.setPixelSize(nameFont.pixelSize() * 2);
    nameFont.setBold(true);
    nameLabel->setFont(nameFont);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 32, 16);
    panelLayout->setSpacing(16);
    panelLayout->addWidget(iconLabel);
    panelLayout->addWidget(nameLabel);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Centred on the screen rather than on the window.
    adjustSize();
    // Without a screen the box keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace zarn
