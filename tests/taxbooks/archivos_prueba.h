#pragma once
// Reading a statutory file back in tests: its lines (CR LF only at line ends) and each line split
// by the format's field table, written in the test apart from the writer.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace archivos {

// One field of a line as the format gives it: its width and its exact bytes.
struct TCampo
{
    int ancho;
    QByteArray valor;
};

// The line split by the field table: every field in place, nothing left over, no control byte.
inline void verificarLinea(const QByteArray &linea, const std::vector<TCampo> &campos)
{
    int total = 0;
    for (const TCampo &c : campos) {
        EXPECT_EQ(c.valor.size(), c.ancho)
            << "el campo \"" << c.valor.toStdString() << "\" de la tabla no tiene su ancho";
        EXPECT_EQ(linea.mid(total, c.ancho), c.valor) << "campo en la posición " << total + 1;
        total += c.ancho;
    }
    EXPECT_EQ(linea.size(), total) << linea.toStdString();
    for (char b : linea)
        EXPECT_TRUE(static_cast<unsigned char>(b) >= 0x20) << "byte de control en la línea";
}

inline QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a file whose every line ends with CR LF, and no CR or LF elsewhere.
inline QList<QByteArray> lineas(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    QList<QByteArray> r = bytes.split('\n');
    r.removeLast();
    for (QByteArray &l : r) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
        EXPECT_FALSE(l.contains('\r'));
    }
    return r;
}

inline QByteArray b(const char *t)
{
    return QByteArray(t);
}
inline QByteArray rep(char c, int n)
{
    return QByteArray(n, c);
}

} // namespace archivos
