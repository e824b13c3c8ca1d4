#pragma once
// Files the tests write and read back.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace archivos {

// Writes the bytes over the file, creating its folder; a fatal failure when it cannot be written.
inline void escribir(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The whole file; empty when it cannot be read.
inline QByteArray leer(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList ordenados(QStringList l)
{
    l.sort();
    return l;
}

} // namespace archivos
