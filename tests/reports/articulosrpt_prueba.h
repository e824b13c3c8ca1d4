#pragma once
// Articles, deposits and stock for the article listings, on the voucher reports' company (entity
// 5, branch 1, user "ana"): four listed articles of entity 5 with stock rows in three deposits,
// one deleted article, one not listed, one of entity 6, and the locations and minimums of
// deposit 1.

#include "reports/articulos/dialogosarticulosrpt.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/reports/reportes_prueba.h"

namespace reportes {

// The categories dialog accepting those texts (a plain list and the typed text).
inline std::function<bool(QString &, QString &)> rubrosAceptados(
    const char *lista, const char *texto)
{
    return [lista, texto](QString &l, QString &t) {
        l = QString::fromUtf8(lista);
        t = QString::fromUtf8(texto);
        return true;
    };
}
// The price-type dialog accepting that type.
inline std::function<bool(quint8 &)> tipoAceptado(quint8 tipo)
{
    return [tipo](quint8 &t) {
        t = tipo;
        return true;
    };
}

class ArticulosRptTest : public ReportesTest
{
protected:
    void sembrarReporte() override
    {
        exec("INSERT INTO Depositos (Id_Deposito, Id_Entidad, Id_Sucursal, Codigo, Nombre) VALUES "
             "(1, 5, 1, 'D1', 'Central'), (2, 5, 1, 'D2', 'Norte'), (3, 5, 1, 'D3', 'Sur')");
        // Id, entity, code, description, category, minimum, cost, public price, listed, state.
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Id_Sucursal, Codigo, Descripcion, "
             "Rubro, StockMinimo1, CostoUltimaCompra, PrecioVenta1, EstaEnLista, ManejaStock, "
             "Estado) VALUES "
             "(1, 5, 1, 'A1', 'Tornillo', 1, 20, 2, 5, 1, 1, 20), "
             "(2, 5, 1, 'A2', 'Arandela', 1, 5, 1, 3, 1, 1, 20), "
             "(3, 5, 1, 'A10', 'Bulón', 2, 0, 10, 20, 1, 1, 20), "
             "(4, 5, 1, 'B1', 'Clavo', 3, 100, 0.5, 1, 1, 1, 20), "
             "(5, 5, 1, 'X1', 'Borrado', 1, 100, 1, 1, 1, 1, 22), "
             "(6, 6, 1, 'Z1', 'De otra entidad', 1, 100, 1, 1, 1, 1, 20), "
             "(7, 5, 1, 'N1', 'Fuera de lista', 1, 100, 1, 1, 0, 1, 20)");
        exec("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) VALUES "
             "(1, 5, 1, 4, 20), (1, 5, 2, 3, 20), (1, 5, 3, 10, 20), (1, 6, 1, 1000, 20), "
             "(2, 5, 1, 8, 20), "
             "(3, 5, 1, 6, 20), (3, 5, 2, 2, 20), (3, 5, 2, 100, 22)");
        exec("INSERT INTO Depositos_Articulos (Id_Deposito, Id_Articulo, Ubicacion, StockMinimo, "
             "Estado) VALUES (1, 1, 'Estante 1', 5, 20), (1, 2, 'Estante 2', 9, 20), "
             "(1, 3, 'Estante 3', 1, 20)");
        sembrarArticulos();
    }
    virtual void sembrarArticulos() { }

    // While alive, each preview also goes to a PDF (as the fixture's) and the first one runs its
    // "Excel" button, whose file the script chooses.
    struct VistaConExcel
    {
        VistaConExcel(ArticulosRptTest &t, MsjGuion &guion, const QString &xlsx)
        {
            guion.elegirArchivo(xlsx);
            anterior = platform::report::Report::setPreviewHandler(
                [&t, this](platform::report::Report &r, int) {
                    const QString pdf = t.carpeta.filePath(
                        QStringLiteral("vista%1.pdf").arg(t.vista->archivos.size() + 1));
                    QString error;
                    EXPECT_TRUE(r.exportPdf(pdf, &error)) << error.toStdString();
                    t.vista->archivos << pdf;
                    t.vista->titulos << r.title;
                    if (exportado)
                        return;
                    for (const auto &a : TReporteGrilla::ReporteEnVista()->OpcionesVista().actions)
                        if (a.text == QStringLiteral("Excel")) {
                            a.run();
                            exportado = true;
                        }
                });
        }
        ~VistaConExcel() { platform::report::Report::setPreviewHandler(anterior); }
        platform::report::Report::PreviewHandler anterior;
        bool exportado = false;
    };

    // The rows of a description, one text per row: the values of those columns joined by "|".
    static QStringList filas(const TDescripcionGrilla &d, const QStringList &campos)
    {
        TReporteGrilla r(d);
        r.Leer();
        QStringList out;
        const TTablaGrilla &t = r.Tabla(0);
        for (size_t f = 0; f < t.Filas.size(); ++f) {
            QStringList celdas;
            for (const QString &c : campos) {
                const TValorGrilla &v = t.Valor(int(f), c);
                celdas << (std::holds_alternative<TImporte>(v)
                        ? std::get<TImporte>(v).toString(2, TModoRedondeo::MitadAlejandoseDeCero)
                        : t.Texto(int(f), c).trimmed());
            }
            out << celdas.join(u'|');
        }
        return out;
    }
    static QStringList titulos(const TDescripcionGrilla &d)
    {
        QStringList t;
        for (const TColumnaGrilla &c : d.Niveles[0].Columnas)
            t << c.Titulo;
        return t;
    }
};

} // namespace reportes
