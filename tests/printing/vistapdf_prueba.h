#pragma once
// Previews sent to PDF files instead of a window, and PDF pages rendered with pdftoppm so a test
// can check that something was drawn (and, with CORVANTA_PDF_DESTINO set, keep the PNG to be
// looked at).

#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace impresion {

// While alive, each preview writes <carpeta>/vista<n>.pdf (n from 1) and records its title and
// the copies it was given.
class VistaAPdf
{
public:
    explicit VistaAPdf(const QString &carpeta)
        : m_carpeta(carpeta)
    {
        QDir().mkpath(carpeta);
        m_anterior = platform::report::Report::setPreviewHandler([this](platform::report::Report &r,
                                                                     int copias) {
            const QString pdf = m_carpeta + QStringLiteral("/vista%1.pdf").arg(archivos.size() + 1);
            QString error;
            EXPECT_TRUE(r.exportPdf(pdf, &error)) << error.toStdString();
            archivos << pdf;
            titulos << r.title;
            this->copias << copias;
        });
    }
    ~VistaAPdf() { platform::report::Report::setPreviewHandler(m_anterior); }
    VistaAPdf(const VistaAPdf &) = delete;
    VistaAPdf &operator=(const VistaAPdf &) = delete;

    QStringList archivos, titulos;
    QList<int> copias;

private:
    QString m_carpeta;
    platform::report::Report::PreviewHandler m_anterior;
};

// Page `pagina` of the PDF at 60 dpi; a null image when pdftoppm fails. Kept as nombre.png under
// CORVANTA_PDF_DESTINO when that is set.
inline QImage RenderizarPagina(const QString &pdf, const QString &nombre, int pagina = 1)
{
    const QString base = pdf + QStringLiteral("-pagina");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
            QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(pagina),
            QStringLiteral("-l"), QString::number(pagina), pdf, base });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString png = base + QStringLiteral(".png");
    const QByteArray destino = qgetenv("CORVANTA_PDF_DESTINO");
    if (!destino.isEmpty()) {
        const QString copia = QString::fromLocal8Bit(destino) + QLatin1Char('/') + nombre + ".png";
        QFile::remove(copia);
        QFile::copy(png, copia);
    }
    return QImage(png);
}

// The PDF's text as pdftotext reads it (pages end in a form feed); empty when it fails.
inline QString TextoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Dark pixels of the page: ink that the layout's texts and lines left.
inline int PixelesOscuros(const QImage &imagen)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (qGray(imagen.pixel(x, y)) < 128)
                ++n;
    return n;
}

} // namespace impresion
