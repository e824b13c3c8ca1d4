#pragma once
// Vouchers and lines of any type, state, currency and date written straight into Facturas and
// Ventas over the voucher reports' company database, and the previews kept with the grid report
// that produced them (rows, visible columns, count, totals, printed texts, PDF).

#include "tests/reports/reportes_prueba.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace analisis {

using namespace reportes;

struct TComp
{
    int Id;
    int Tipo;
    qint64 Nro;
    const char *Fecha;
    const char *Total = "100.00";
    int Estado = 2;
    int Empresa = 101;
    int PtoVta = 3;
    int Vendedor = 201;
    const char *Vence = nullptr; // an SQL literal ("'2026-04-05'"); nullptr: NULL
    const char *FechaPago = nullptr;
    const char *Divisa = "P";
    const char *Cotizacion = "1";
    const char *Comision = "0";
};

// A voucher line; type, date, company and point of sale come from its voucher.
struct TLin
{
    int Id;
    int Comp;
    const char *Codigo;
    const char *Cantidad;
    const char *Precio;
    const char *Costo = "0";
    int Rubro = 1;
    const char *Cotizacion = "1";
    qint64 IdArticulo = 0;
    const char *Descuento = "0";
    int Estado = 20;
    const char *Comision = "0";
    qint64 Vendedor = -1; // -1: the voucher's
};

// One preview as shown.
struct TVista
{
    QString titulo, pdf;
    TTablaGrilla tabla;
    QStringList columnas; // titles of level 0's printed columns
    QStringList celdas; // level 0's cells as printed, row by row, "|" between cells
    int cantidad = 0;
    std::vector<TImporte> totales;
    QStringList textos; // every label of every page, in print order
};

class AnalisisTest : public ReportesTest
{
protected:
    void comp(const TComp &c)
    {
        const auto lit
            = [](const char *v) { return v ? QLatin1String(v) : QStringLiteral("NULL"); };
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Vence, FechaPago, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, Id_Vendedor, CodigoVendedor, NroCUIT, SubTotal, IVA, "
            "Total, Saldo, Divisa, CotizacionDivisa, Estado, CodigoProvincia, "
            "ImporteComisionVendedor, PorcComisionVendedor, Concepto) "
            "SELECT %1, 5, 1, %2, %3, LPAD(%2, 4, '0'), LPAD(%4, 8, '0'), '%5', %6, %7, "
            "E.Id_Empresa, E.Codigo, E.Nombre, %8, (SELECT Codigo FROM Empresas WHERE "
            "Id_Empresa = %8), '30712345678', %9 / 1.21, %9 - %9 / 1.21, %9, %9, '%10', %11, %12, "
            "2, %13, 5, 'c%1' FROM Empresas AS E WHERE E.Id_Empresa = %14")
                 .arg(c.Id)
                 .arg(c.PtoVta)
                 .arg(c.Tipo)
                 .arg(c.Nro)
                 .arg(QLatin1String(c.Fecha), lit(c.Vence), lit(c.FechaPago))
                 .arg(c.Vendedor)
                 .arg(QLatin1String(c.Total), QLatin1String(c.Divisa), QLatin1String(c.Cotizacion))
                 .arg(c.Estado)
                 .arg(QLatin1String(c.Comision))
                 .arg(c.Empresa));
    }
    void lin(const TLin &l)
    {
        exec(QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "Fecha, NroPtoVta, TipoComprobante, NroComprobante, Id_Empresa, CodigoEmpresa, "
            "NombreEmpresa, Id_Articulo, CodigoArticulo, DescripcionArticulo, Cantidad, Precio, "
            "PrecioCosto, Id_Vendedor, CodigoVendedor, ComisionVendedor, Rubro, Divisa, "
            "CotizacionDivisa, Descuento, DescuentoTotal, Id_Proveedor, Estado) "
            "SELECT %1, F.Id_Entidad, F.Id_Sucursal, F.Id_PtoVta, F.Id_Comprobante, F.Fecha, "
            "F.NroPtoVta, F.TipoComprobante, F.NroComprobante, F.Id_Empresa, F.CodigoEmpresa, "
            "F.NombreEmpresa, %3, '%4', 'Artículo %4', %5, %6, %7, %8, (SELECT Codigo FROM "
            "Empresas WHERE Id_Empresa = %8), %9, %10, F.Divisa, %11, %12, 0, F.Id_Empresa, %13 "
            "FROM Facturas AS F WHERE F.Id_Comprobante = %2")
                 .arg(l.Id)
                 .arg(l.Comp)
                 .arg(l.IdArticulo)
                 .arg(QLatin1String(l.Codigo), QLatin1String(l.Cantidad), QLatin1String(l.Precio),
                     QLatin1String(l.Costo))
                 .arg(
                     l.Vendedor < 0 ? QStringLiteral("F.Id_Vendedor") : QString::number(l.Vendedor))
                 .arg(QLatin1String(l.Comision))
                 .arg(l.Rubro)
                 .arg(QLatin1String(l.Cotizacion), QLatin1String(l.Descuento))
                 .arg(l.Estado));
    }
    void concederCostos()
    {
        exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, "
                            "Estado) VALUES (%1, 'ana', 17, '', 20)")
                 .arg(kUsuario));
    }

    void SetUp() override
    {
        ReportesTest::SetUp();
        if (HasFatalFailure())
            return;
        m_anterior = platform::report::Report::setPreviewHandler(
            [this](platform::report::Report &r, int) { capturar(r); });
    }
    void TearDown() override
    {
        platform::report::Report::setPreviewHandler(m_anterior);
        ReportesTest::TearDown();
    }

    void capturar(platform::report::Report &r)
    {
        TVista v;
        v.titulo = r.title;
        v.pdf = carpeta.filePath(QStringLiteral("vista%1.pdf").arg(vistas.size() + 1));
        QString error;
        EXPECT_TRUE(r.exportPdf(v.pdf, &error)) << error.toStdString();
        r.visitLabels(0, [&](int, const platform::report::Label &l, double) {
            if (l.visible)
                v.textos << l.text;
        });
        if (TReporteGrilla *g = TReporteGrilla::ReporteEnVista()) {
            v.tabla = g->Tabla(0);
            for (const TColumnaGrilla &c : g->Columnas(0))
                v.columnas << c.Titulo;
            for (int f = 0; f < int(v.tabla.Filas.size()); ++f) {
                QStringList fila;
                for (const TColumnaGrilla &c : g->Columnas(0))
                    fila << g->TextoCelda(0, f, c);
                v.celdas << fila.join(u'|');
            }
            v.cantidad = g->CantidadFinal;
            v.totales = g->TotalesFinales;
            if (!xlsx.isEmpty()) {
                EXPECT_TRUE(g->ExportarXlsx(xlsx, &error)) << error.toStdString();
                xlsx.clear();
            }
        }
        vistas.push_back(std::move(v));
    }

    // The text after a label of the summary (the label that follows it).
    static QString trasTexto(const TVista &v, const QString &texto)
    {
        const qsizetype i = v.textos.lastIndexOf(texto);
        return i < 0 ? QStringLiteral("<sin %1>").arg(texto) : v.textos.value(i + 1);
    }

    std::vector<TVista> vistas;
    QString xlsx; // the next preview is also exported here
    platform::report::Report::PreviewHandler m_anterior;
};

// Calls `f` with the modal form of class T once it shows (looked for every 20 ms while
// `contexto` lives): the data layer may run the event loop before the form exists.
template <class T> void AlMostrarse(QObject *contexto, std::function<void(T &)> f)
{
    auto *t = new QTimer(contexto);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, contexto, [t, f] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w)
            return;
        t->stop();
        f(*w);
    });
    t->start();
}

inline TImporte imp(const char *texto)
{
    return TImporte::DesdeTexto(QLatin1String(texto));
}

} // namespace analisis
