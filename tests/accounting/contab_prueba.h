#pragma once
// A company database of entity 5 with its fiscal year 2026 (id 1) stored but not yet chosen as
// the active one: the accounting settings row is made by the program's first accounting call.
// ConContab adds the same to any fixture of the company database, with accounts and imputations
// for the automatic entries.

#include "accounting/asientos.h"
#include "accounting/dtmodcontab.h"
#include "platform/db/connection.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QThread>
#include <initializer_list>
#include <string>

namespace pruebas {

template <typename Base> class ConContab : public Base
{
protected:
    void sembrar() override
    {
        Base::sembrar();
        this->exec("INSERT INTO ContabEjercicios (Id_Ejercicio, Id_Entidad, Periodo, FDesde, "
                   "FHasta) VALUES (1, 5, '2026', '2026-01-01', '2026-12-31')");
    }

    // The settings row with the fiscal year 2026 active and loaded.
    void activarEjercicio()
    {
        {
            MsjGuion guion;
            ASSERT_TRUE(AbrirContabDatos(false));
        }
        this->exec("UPDATE ContabDatos SET Id_EjercicioActivo = 1 WHERE Id_Entidad = 5");
        ASSERT_TRUE(AbrirContabDatos());
    }

    // An imputable account of its own for each name.
    qint64 cta(const char *nombre)
    {
        const QString n = QString::fromLatin1(nombre);
        const QStringList ya = this->columna(
            "SELECT Id_CuentaContab FROM ContabCuentas WHERE Descripcion = '" + n + "'");
        if (!ya.isEmpty())
            return ya.first().toLongLong();
        this->exec(
            "INSERT INTO ContabCuentas (Id_Entidad, Codigo, Descripcion, Imputable) VALUES (5, '"
            + QString::number(1000000 + this->entero("SELECT COUNT(*) FROM ContabCuentas") + 1)
            + "', '" + n + "', TRUE)");
        return this->entero("SELECT LAST_INSERT_ID()");
    }
    void imputar(int grupo, int tipo, qint64 objeto, int provincia, const char *codigo,
        qint64 cuenta1, qint64 cuenta2 = 0)
    {
        this->exec(
            QStringLiteral("INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
                           "Id_TipoImputContab, Id_Objeto, Id_Provincia, Codigo, "
                           "Id_CuentaContab1, Id_CuentaContab2) VALUES (5, %1, %2, %3, %4, '%5', "
                           "%6, %7)")
                .arg(grupo)
                .arg(tipo)
                .arg(objeto)
                .arg(provincia)
                .arg(QLatin1String(codigo))
                .arg(cuenta1 ? QString::number(cuenta1) : QStringLiteral("NULL"))
                .arg(cuenta2 ? QString::number(cuenta2) : QStringLiteral("NULL")));
    }
    // A voucher of the entity with one article line and its VAT, written straight into the tables.
    void comprobanteEscrito(qint64 id, int tipo, qint64 empresa, int condicion, const char *total,
        const char *neto, const char *iva, const char *fecha = "2026-03-10", int estado = 20)
    {
        this->exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, "
                                  "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, "
                                  "Id_CondicionPago, Total, Fecha, Estado) VALUES (%1, 5, %2, "
                                  "'0001', '%1', %3, %4, %5, '%6', %7)")
                       .arg(id)
                       .arg(tipo)
                       .arg(empresa)
                       .arg(condicion)
                       .arg(QLatin1String(total), QLatin1String(fecha))
                       .arg(estado));
        if (neto)
            this->exec(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, "
                                      "Id_Articulo, CodigoArticulo, Cantidad, Precio, Estado) "
                                      "VALUES (5, %1, 301, 'A1', 1, %2, 20)")
                           .arg(id)
                           .arg(QLatin1String(neto)));
        if (iva)
            this->exec(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, "
                                      "Id_TasaIVA, PorcIVA, ImporteIVA, Estado) VALUES (%1, 5, 21, "
                                      "%2, 20)")
                           .arg(id)
                           .arg(QLatin1String(iva)));
    }
    // The lines of an entry as "account:debit:credit".
    QStringList renglones(const TAsientoConDetalle &a)
    {
        QStringList out;
        for (int i = 0; i < a.Renglones(); ++i) {
            const TRAsientoDetalle &r = a.AAD[size_t(i)];
            out << QStringLiteral("%1:%2:%3")
                       .arg(this->valor(QStringLiteral("SELECT Descripcion FROM ContabCuentas "
                                                       "WHERE Id_CuentaContab = %1")
                                            .arg(r.IdCuentaContab))
                                .toString(),
                           r.ValorDebe.toString(), r.ValorHaber.toString());
        }
        return out;
    }
    struct LineaAsiento
    {
        qint64 cuenta;
        const char *debe, *haber;
    };
    // An entry of the fiscal year 2026 with its lines, written straight into the tables.
    void asientoEscrito(qint64 id, qint64 nro, const char *fecha, const QString &concepto,
        std::initializer_list<LineaAsiento> lineas)
    {
        this->exec(QStringLiteral("INSERT INTO ContabAsientos (Id_Asiento, Id_Entidad, "
                                  "Id_Ejercicio, Fecha, NroAsiento, Concepto) VALUES (%1, 5, 1, "
                                  "'%2', %3, '%4')")
                       .arg(id)
                       .arg(QLatin1String(fecha))
                       .arg(nro)
                       .arg(concepto));
        for (const LineaAsiento &l : lineas)
            this->exec(QStringLiteral("INSERT INTO ContabAsientosDetalle (Id_Entidad, "
                                      "Id_Ejercicio, Fecha, Id_Asiento, Id_CuentaContab, "
                                      "ValorDebe, ValorHaber) VALUES (5, 1, '%1', %2, %3, %4, %5)")
                           .arg(QLatin1String(fecha))
                           .arg(id)
                           .arg(l.cuenta)
                           .arg(QLatin1String(l.debe), QLatin1String(l.haber)));
    }
    // Imputations of customer 40, supplier 43, the articles, VAT 21 % (rate 5), perceptions,
    // withholdings, non-taxed concepts, cash and received cheques.
    void imputaciones(std::initializer_list<qint64> articulos = { 301 })
    {
        imputar(2, 20, 40, 0, "C40", cta("Deudores"));
        imputar(2, 21, 43, 0, "P43", cta("Proveedores"));
        for (const qint64 a : articulos)
            imputar(2, 22, a, 0, "A", cta("Compras"), cta("Ventas"));
        imputar(1, 1, 5, 0, "IVAdf21", cta("IVA DF"));
        imputar(1, 1, 5, 0, "IVAcf21", cta("IVA CF"));
        imputar(1, 2, 2, 4, "PIBBCOR", cta("Perc compra"), cta("Perc venta"));
        imputar(1, 3, 3, 0, "RIVA", cta("Ret IVA pagos"), cta("Ret IVA cobros"));
        imputar(1, 4, 7, 0, "NG", cta("No gravados"));
        imputar(3, 30, 0, 0, "CAJA", cta("Caja"));
        imputar(3, 42, 0, 0, "CHQREC", cta("Cheques"));
    }
};

using ContabTest = ConContab<FacturacionTest>;

// A workstation typing entries by hand on a connection of its own: the entry stored `cantidad`
// times, once the start file exists (none: at once). Empty, or why it stopped.
inline std::string AsientosAMano(const QString &base, int puesto,
    const detail::TContextoAsiento &ctx, const TAsientoConDetalle &a, int cantidad,
    const QString &largada = {})
{
    platform::Connection conexion(nullptr, QStringLiteral("asientos%1").arg(puesto));
    if (!testsupport::openOnTestServer(&conexion, base))
        return conexion.lastErrorText().toStdString();
    while (!largada.isEmpty() && !QFile::exists(largada))
        QThread::msleep(1);
    std::string error;
    for (int i = 0; i < cantidad && error.empty(); ++i) {
        const TResultadoAsiento r = detail::GrabarAsientoNuevo(&conexion, ctx, a, {});
        if (!r.Ok)
            error = r.Mensaje.toStdString();
    }
    conexion.close();
    return error;
}

} // namespace pruebas
