// Writes the program's icon as PNG files for the desktop's icon theme, drawn by the same code that
// draws it in the window: varnelo-icon-writer FOLDER writes FOLDER/NxN/apps/varnelo.png.
#include "gui/widgets/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // No display is needed to draw into a picture.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: varnelo-icon-writer FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + QStringLiteral("/varnelo.png");
        if (!QDir().mkpath(folder) || !varnelo::PicturePixmap(varnelo::Picture::Program, size).save(file, "PNG")) {
            std::fprintf(stderr, "varnelo-icon-writer: unable to write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
