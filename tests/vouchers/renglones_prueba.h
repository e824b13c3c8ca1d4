#pragma once
// Stored vouchers with lines: articles 301 and 302 (stock kept), a helper to store a voucher
// header with its lines, and the stock balance of an article as its journal tells it.

#include "comprobantes_prueba.h"

#include "vouchers/dtmodcomprobantesdetalle.h"

namespace pruebas {

class RenglonesTest : public ComprobantesTest
{
protected:
    void sembrar() override
    {
        ComprobantesTest::sembrar();
        exec("INSERT INTO Articulos (Id_Articulo, Codigo, Descripcion) VALUES "
             "(301, 'A301', 'Tornillo'), (302, 'A302', 'Tuerca')");
    }

    // A line of the voucher: article, quantity, price, with stock.
    static TRCompDetalle renglon(const TRComprobante &c, quint16 nro, qint32 articulo,
        const char *cantidad, const char *precio = "10")
    {
        TRCompDetalle r;
        InicializarRenglon(c, r);
        r.NroDeRenglon = nro;
        r.IdArticulo = articulo;
        r.CodigoArticulo = QStringLiteral("A%1").arg(articulo);
        r.DescripcionArticulo = QStringLiteral("Artículo %1").arg(articulo);
        r.Cantidad = imp(cantidad);
        r.Precio = imp(precio);
        r.AfectoStock = true;
        return r;
    }

    // A stored voucher of the type with that balance and no lines.
    qint32 guardarSimple(quint8 tipo, const char *saldo = "0", const QDate &fecha = { 2026, 3, 14 })
    {
        TRComprobante c = cabecera(tipo, Estados::Activo, true);
        c.Saldo = imp(saldo);
        c.Total = imp(saldo);
        c.Fecha = QDateAFecha(fecha);
        return guardar(c);
    }

    // A stored voucher of the type with the lines given as (article, quantity).
    qint32 guardarConRenglones(quint8 tipo,
        std::initializer_list<std::pair<qint32, const char *>> lineas,
        quint8 estado = Estados::Activo, bool afectoStock = true)
    {
        TRComprobante c = cabecera(tipo, estado, afectoStock);
        c.IdComprobante = guardar(c);
        TARCompDetalle rs;
        quint16 nro = 0;
        for (const auto &[articulo, cantidad] : lineas)
            rs[nro] = renglon(c, nro + 1, articulo, cantidad), ++nro;
        EXPECT_TRUE(InsertarRenglon(rs));
        return c.IdComprobante;
    }

    TRComprobante cabecera(quint8 tipo, quint8 estado, bool afectoStock)
    {
        TRComprobante c;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 1;
        c.NroPtoVta = QStringLiteral("0001");
        c.TipoComprobante = tipo;
        c.NroComprobante = QString::number(++m_numero);
        c.Fecha = QDateAFecha(QDate(2026, 3, 14));
        c.IdEmpresa = 77;
        c.CodigoEmpresa = QStringLiteral("C77");
        c.NombreEmpresa = QStringLiteral("Cliente 77");
        c.Estado = estado;
        c.AfectoStock = afectoStock;
        return c;
    }

    // The article's active balance, and its movements summed.
    TImporte saldoStock(qint32 articulo)
    {
        return imp(valor(QStringLiteral("SELECT IFNULL(SUM(Stock), 0) FROM Stock WHERE "
                                        "Id_Articulo = %1 AND Activo")
                             .arg(articulo))
                       .toString()
                       .toLatin1()
                       .constData());
    }
    TImporte sumaMovimientos(qint32 articulo)
    {
        return imp(valor(QStringLiteral("SELECT IFNULL(SUM(StkComp), 0) FROM Stock WHERE "
                                        "Id_Articulo = %1")
                             .arg(articulo))
                       .toString()
                       .toLatin1()
                       .constData());
    }

private:
    int m_numero = 0;
};

} // namespace pruebas
