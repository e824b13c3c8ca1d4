#pragma once
// Catches the previews of listings while it lives: each previewed report is written as a PDF
// (into $CORVANTA_LISTADOS_DIR when set, to look at afterwards, else a temporary folder), its
// pages are rendered with pdftoppm, and the texts of its labels are kept in print order.

#include "platform/report/report.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace pruebas {

struct TListadoVisto
{
    QString titulo;
    QString pdf;
    QStringList paginas; // first page image of each page rendered
    QStringList textos; // label texts of every page, in print order
    int cantidadPaginas = 0;
};

class CapturaListados
{
public:
    explicit CapturaListados(QString nombre)
        : m_nombre(std::move(nombre))
    {
        const QString dir = qEnvironmentVariable("CORVANTA_LISTADOS_DIR");
        m_carpeta = dir.isEmpty() ? m_tmp.path() : dir;
        QDir().mkpath(m_carpeta);
        m_previo = platform::report::Report::setPreviewHandler(
            [this](platform::report::Report &r, int) { capturar(r); });
    }
    ~CapturaListados() { platform::report::Report::setPreviewHandler(m_previo); }
    CapturaListados(const CapturaListados &) = delete;
    CapturaListados &operator=(const CapturaListados &) = delete;

    // The next preview fails as a print that cannot be done would.
    void fallarProxima() { m_fallar = true; }
    const std::vector<TListadoVisto> &vistos() const { return m_vistos; }

private:
    void capturar(platform::report::Report &r)
    {
        if (m_fallar) {
            m_fallar = false;
            throw std::runtime_error("impresora no disponible");
        }
        TListadoVisto v;
        v.titulo = r.title;
        v.cantidadPaginas = r.pageCount();
        r.visitLabels(
            0, [&](int, const platform::report::Label &l, double) { v.textos << l.text; });
        const QString base = QDir(m_carpeta).filePath(
            QStringLiteral("%1_%2").arg(m_nombre).arg(m_vistos.size() + 1));
        v.pdf = base + QStringLiteral(".pdf");
        QString error;
        EXPECT_TRUE(r.exportPdf(v.pdf, &error)) << error.toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
            { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), v.pdf, base });
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QFileInfo &f :
            QDir(m_carpeta).entryInfoList(
                { QFileInfo(base).fileName() + QStringLiteral("-*.png") }, QDir::Files, QDir::Name))
            v.paginas << f.filePath();
        m_vistos.push_back(v);
    }

    QString m_nombre;
    QTemporaryDir m_tmp;
    QString m_carpeta;
    bool m_fallar = false;
    std::vector<TListadoVisto> m_vistos;
    platform::report::Report::PreviewHandler m_previo;
};

// Share of the page's pixels that are not white: something was drawn.
inline double Tinta(const QString &png)
{
    const QImage img(png);
    if (img.isNull())
        return 0;
    qint64 tinta = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            tinta += qGray(img.pixel(x, y)) < 200 ? 1 : 0;
    return double(tinta) / (double(img.width()) * img.height());
}

} // namespace pruebas
