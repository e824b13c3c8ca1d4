/*
 * Stores delivery runs from invoices and reads them back for comparison. An invoice made by
 * factura is passed by id to repartoCon, which builds the run's lines and saves it; lineas and
 * estadoReparto then query the tables. For additions by zone, zonaElegida replaces three dialogs
 * with fixed answers that stay in force until TearDown. Other helpers build the texts a test
 * expects from the program's own naming routines.
 */
#pragma once
// Delivery runs over invoices stored through the invoicing screen: a second customer, a zone with
// the first customer in it, and helpers that store runs through the data routines and read their
// lines back.

#include "operations/repartos/dialogosrepartos.h"
#include "operations/repartos/repartos.h"
#include "tests/operations/expedicion_prueba.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QPushButton>
#include <optional>

namespace pruebas {

class RepartosTest : public ExpedicionTest
{
protected:
    // The same number is written out in the SQL of sembrar; keep the two equal.
    static constexpr qint64 kZona = 3;

    void sembrar() override
    {
        ExpedicionTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, Id_Pais, CodigoProvincia, "
             "CuentaCC, Divisa, Estado) VALUES "
             "(41, 5, 1, 'C41', 'Otro Cliente', 'C', 2, 80, '20111111112', 0, 2, 200, 3, 1, 'P', "
             "20)");
        exec("INSERT INTO Zonas (Id_Zona, Id_Entidad, Codigo, Descripcion, Estado) VALUES "
             "(3, 5, 'Z1', 'Zona Norte', 20)");
        // Only customer 40 is put in the zone. Customer 41 stays out, so its vouchers can show
        // that an addition by zone leaves others alone.
        exec("INSERT INTO Empresas_Zonas (Id_Empresa, Id_Zona, Estado) VALUES (40, 3, 20)");
    }
    void TearDown() override
    {
        // The hooks end before the base class tears down, instead of lasting until the fixture is
        // destroyed. Resetting an empty optional does nothing, so tests that never call
        // zonaElegida need no special case.
        m_zona.reset();
        m_tipos.reset();
        m_fechas.reset();
        ExpedicionTest::TearDown();
    }

    static void clic(QPushButton *b)
    {
        // A click on a disabled button would have no effect and the test would fail later for no
        // clear reason, so both conditions are checked first and the button is named.
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    qint32 factura(const char *empresa, const std::vector<std::pair<const char *, const char *>> &l)
    {
        return facturaRegistrada(empresa, l);
    }
    // The voucher gets a delivery place in its print companion row.
    void conLugar(qint32 id)
    {
        // An UPDATE adds no row, so the voucher must already have its ComprobantesCalc row;
        // without one nothing changes and no error is raised.
        exec(QStringLiteral("UPDATE ComprobantesCalc SET Id_EmpLugEntrega = 1, DireccionEntrega = "
                            "'Calle 1', LocalidadEntrega = 'Centro' WHERE Id_Comp = %1")
                 .arg(id));
    }
    qint32 comprobanteDeOtraEntidad()
    {
        // Written straight into the table under entity 6, while the rest of the data belongs to
        // entity 5. The customer is still 40, so the entity is what sets this voucher apart.
        exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_PtoVta, NroPtoVta, "
             "NroComprobante, TipoComprobante, Fecha, Id_Empresa, Total, Estado) VALUES "
             "(5000, 6, 9, '0009', '00000001', 12, CURDATE(), 40, 100, 20)");
        return 5000;
    }
    // A run saved with the vouchers, each under its own order number.
    qint64 repartoCon(const QString &ids, const QString &repartidor = {})
    {
        TRReparto r = NuevoReparto();
        r.Repartidor = repartidor;
        CrearCopiaLineasReparto(0);
        int renglon = 0;
        // Ids are separated by commas without spaces and numbered from 1: "101,102" stores 101
        // under order 1 and 102 under order 2. An empty string still gives one pass, with an empty
        // id.
        for (const QString &id : ids.split(u','))
            InsertarLineasReparto(id, ++renglon, r);
        MsjGuion guion;
        EXPECT_TRUE(GuardarReparto(r)) << guion.textos().join(u'|').toStdString();
        // Read after the save, which gives the new run its id. A failed save is reported above,
        // but the function still returns.
        return r.IdReparto;
    }
    // "voucher:order:state" of the live lines, in the order they were stored.
    QStringList lineas(qint64 idReparto)
    {
        // Sorted by row id and not by NroRenglon, so a renumbering shows as changed order numbers
        // while the vouchers keep their places.
        return columna(QStringLiteral("SELECT CONCAT(Id_Comp, ':', NroRenglon, ':', Estado) FROM "
                                      "RepartosDet WHERE Id_Reparto = %1 AND Estado <> 22 ORDER BY "
                                      "Id_RepartoDet")
                           .arg(idReparto));
    }
    qint64 estadoReparto(qint64 id)
    {
        return entero(QStringLiteral("SELECT Estado FROM Repartos WHERE Id_Reparto = %1").arg(id));
    }
    QString texto(const QString &sql) { return valor(sql).toString(); }
    QString nroDe(qint32 id)
    {
        return texto(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1")
                         .arg(id));
    }
    int tipoDe(qint32 id)
    {
        return int(
            entero(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                       .arg(id)));
    }
    QString nombreDe(qint32 id) { return GetNombreYNroComprobante(id); }
    // What the grids show of a voucher.
    QString compStr(qint32 id)
    {
        return texto(QStringLiteral("SELECT GetNombreAbrevYNroLegalComprobante(%1)").arg(id));
    }
    // The expected question, compared character by character. otro is the run that already holds
    // the voucher, not the one being edited.
    QString preguntaOtro(qint32 id, qint64 otro)
    {
        return QStringLiteral("El comprobante ") + GetNombreAbrevYNroComprobante(id)
            + QStringLiteral(" ya se encuentra asignado al Reparto :\n")
            + GetDescripcionReparto(otro)
            + QStringLiteral(".\nDesea incluirlo en el presente reparto?");
    }
    // The day comes from the database server, like the CURDATE() used above, so it does not depend
    // on the test machine's clock. 5 January 2026 gives 05/01/26.
    QString hoy() { return texto(QStringLiteral("SELECT DATE_FORMAT(CURDATE(), '%d/%m/%y')")); }
    // The zone addition's dialogs answered: that zone, the types offered, no period.
    void zonaElegida(qint64 zona)
    {
        // zona is captured by value because the hook outlives this call. emplace ends an earlier
        // hook before it creates the new one, so a test may call this again with another zone.
        m_zona.emplace(DialogosRepartos().ElegirZona, [zona](qint32 &z) {
            z = qint32(zona);
            return true;
        });
        // Returning true without touching the sets accepts them just as the program offered them.
        m_tipos.emplace(
            DialogosRepartos().TiposEstados, [](SetOfByte &, SetOfByte &, bool) { return true; });
        m_fechas.emplace(
            DialogosRepartos().RangoFechas, [](const QString &, TDateTime &d, TDateTime &h) {
                d = h = 0;
                return true;
            });
    }

private:
    // Optional, because the hooks start in the middle of a test and must end at a chosen moment in
    // TearDown.
    std::optional<platform::ScopedHook<bool(qint32 &)>> m_zona;
    std::optional<platform::ScopedHook<bool(SetOfByte &, SetOfByte &, bool)>> m_tipos;
    std::optional<platform::ScopedHook<bool(const QString &, TDateTime &, TDateTime &)>> m_fechas;
};

} // namespace pruebas
