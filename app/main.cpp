#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Corvanta"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
