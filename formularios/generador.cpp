// Writes the default layout folder from its readable descriptions:
//   generar_formularios <carpeta de descripciones> <carpeta de salida>
#include "printing/descripcionformulario.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "Uso: generar_formularios <descripciones> <salida>\n";
        return 2;
    }
    QString error;
    if (!GenerarFormularios(args.at(1), args.at(2), &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
