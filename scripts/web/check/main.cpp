// Shows a label drawn by the toolkit's own fonts and painter, and touches the printing
// module so that the link of the whole set Zarn uses is tried.
#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QLabel label(QStringLiteral("Essai de Zarn dans un navigateur : ça marche"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(640, 120);
    label.show();
    return app.exec();
}
