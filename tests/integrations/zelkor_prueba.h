#pragma once
// Zelkor has no network peer: its stand-in is a small program of the tests' own that exchanges
// files as that system does. "leer" reads the five exported files field by field (checking the
// quotes, the commas and the CR LF of every line) and prints them as JSON; "pedido" writes an order
// file from the JSON lines it is given, as the sellers' devices write them.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace pruebas {

// clang-format off
inline const char kZelkor[] = R"PY(
import sys, json, csv, os, io
modo, carpeta = sys.argv[1:3]
if modo == 'leer':
    salida = {}
    for nombre in ['Clientes.csv', 'ClientesObs.csv', 'CCorriente.csv', 'Articulos.csv', 'Stock.csv']:
        datos = open(os.path.join(carpeta, nombre), 'rb').read()
        texto = datos.decode('cp1252')
        lineas = texto.split('\r\n')
        if lineas[-1] != '' or any('\n' in l or '\r' in l for l in lineas):
            sys.exit(nombre + ': fin de linea')
        filas = []
        for l in lineas[:-1]:
            campos = next(csv.reader([l], delimiter=',', quotechar='"', strict=True))
            # every field quoted: the line rebuilt with quotes gives it back
            if ','.join('"' + c.replace('"', '""') + '"' for c in campos) != l:
                sys.exit(nombre + ': comillas en ' + l)
            filas.append(campos)
        salida[nombre] = filas
    print(json.dumps(salida))
else:
    lineas = json.loads(sys.argv[3])
    with open(carpeta, 'wb') as f:
        for l in lineas:
            f.write((','.join(l) + '\r\n').encode('cp1252'))
)PY";
// clang-format on

// Runs the stand-in; stdout, or empty with a failure.
inline QByteArray CorrerZelkor(const QStringList &argumentos)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral("-c"), QString::fromLatin1(kZelkor) } + argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// The five files as Zelkor reads them: file name -> rows -> fields.
inline QJsonObject LeerArchivosZelkor(const QString &carpeta)
{
    return QJsonDocument::fromJson(CorrerZelkor({ QStringLiteral("leer"), carpeta })).object();
}

// An order file with these lines (each one's twelve fields as Zelkor writes them).
inline void EscribirPedidoZelkor(const QString &archivo, const QList<QStringList> &lineas)
{
    QJsonArray a;
    for (const QStringList &l : lineas)
        a.append(QJsonArray::fromStringList(l));
    CorrerZelkor({ QStringLiteral("pedido"), archivo,
        QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)) });
}

} // namespace pruebas
