// The scanner interface: a picture file as a scanner, and the SANE program driven without a shell.

#include "platform/scanner.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// An executable stand-in for scanimage that copies the picture to the --output-file argument,
// or fails with the given code.
QString programa(const QTemporaryDir &dir, const QString &cuerpo)
{
    const QString ruta = dir.filePath(QStringLiteral("scanimage"));
    QFile f(ruta);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + cuerpo + "\n").toUtf8());
    // Closing flushes the script and releases the write handle; Linux refuses to execute a file
    // that is still open for writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return ruta;
}

TEST(Scanner, InstalledScannersGivePicturesOrTheirReason)
{
    QTemporaryDir dir;
    QImage pagina(30, 20, QImage::Format_RGB32);
    pagina.fill(Qt::blue);
    const QString png = dir.filePath(QStringLiteral("pagina.png"));
    ASSERT_TRUE(pagina.save(png));

    QImage imagen;
    EXPECT_FALSE(scanImage(QStringLiteral("x"), imagen)); // none installed
    FileImageScanner archivo(png);
    // The previous scanner is kept to be put back at the end, since the ones installed here are
    // locals that die with the test.
    ImageScanner *anterior = setImageScanner(&archivo);
    EXPECT_TRUE(scanImage(QStringLiteral("x"), imagen));
    EXPECT_EQ(imagen.size(), QSize(30, 20));

    // The script insists on --format=png first, then strips the --output-file= prefix from the
    // second argument to get the copy's destination.
    SaneImageScanner bueno(programa(dir,
        QStringLiteral("[ \"$1\" = --format=png ] || exit 9\ncp '%1' \"${2#--output-file=}\"")
            .arg(png)));
    setImageScanner(&bueno);
    EXPECT_TRUE(scanImage(QStringLiteral("x"), imagen)) << bueno.lastError().toStdString();
    EXPECT_EQ(imagen.pixelColor(0, 0), QColor(Qt::blue));

    QTemporaryDir otra;
    SaneImageScanner falla(programa(otra, QStringLiteral("exit 3")));
    setImageScanner(&falla);
    EXPECT_FALSE(scanImage(QStringLiteral("x"), imagen));
    // imagen still held the blue page from the scan before; a failure must clear it.
    EXPECT_TRUE(imagen.isNull());
    EXPECT_EQ(falla.lastError(), QStringLiteral("El escáner terminó con el código 3."));

    QTemporaryDir vacia;
    // Exit code 0 is not enough: without an output file the scan fails too.
    SaneImageScanner nada(programa(vacia, QStringLiteral("exit 0")));
    setImageScanner(&nada);
    EXPECT_FALSE(scanImage(QStringLiteral("x"), imagen));
    EXPECT_EQ(nada.lastError(), QStringLiteral("El escáner no entregó una imagen."));
    setImageScanner(anterior);
}

} // namespace
