// Automatic entries inside the invoicing screen's own save: voucher, entry and link stored in one
// unit or none of them, what a missing account or an unbalanced entry leaves for after the
// commit, and the entry's concept following the number the tax agency gives later.

#include "accounting/asientocomprobante.h"
#include "accounting/asientos.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/interfacesfacturador.h"
#include "platform/db/databaseerror.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/procesohijo.h"
#include "tests/support/testdb.h"
#include "vouchers/cambioscomprobante.h"

#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace pruebas {
namespace {

constexpr char kVarBase[] = "CORVANTA_ASIENTOS_BASE";
constexpr char kVarCantidad[] = "CORVANTA_ASIENTOS_CANTIDAD";
constexpr char kVarLargada[] = "CORVANTA_ASIENTOS_LARGADA";

class AsientosGrabacionTest : public ConContab<GrabacionFacturadorTest>
{
protected:
    void sembrar() override
    {
        ConContab<GrabacionFacturadorTest>::sembrar();
        exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES "
             "(1, 3605, 20)");
    }
    void SetUp() override
    {
        ConContab<GrabacionFacturadorTest>::SetUp();
        if (HasFatalFailure())
            return;
        activarEjercicio();
        exec("UPDATE ContabDatos SET GeneraAsientosAuto = TRUE");
        // The booking as the program registers it (the fixture leaves the save's steps on their
        // fallbacks).
        m_genera.emplace(pasos().GeneraAsientosAuto, [] { return GeneraAsientosAuto(); });
        m_asentar.emplace(pasos().GenerarAsientoComprobante, AsentarComprobanteEnUnidad);
        // A purchase asks its number and dates.
        m_nroCompra.emplace(ServiciosFacturador().PedirNroCompLegal,
            [](const QString &, QString &pv, QString &nro) {
                pv = QStringLiteral("0007");
                nro = QStringLiteral("123");
                return true;
            });
        m_fechasCompra.emplace(
            ServiciosFacturador().PedirFechasCompra, [](TDateTime &f, TDateTime &l, TDateTime &v) {
                f = l = v = QDateAFecha(QDate(2026, 3, 10));
                return TModalResult(QMessageBox::Ok);
            });
    }
    void TearDown() override
    {
        m_fechasCompra.reset();
        m_nroCompra.reset();
        m_asentar.reset();
        m_genera.reset();
        ConContab<GrabacionFacturadorTest>::TearDown();
    }

    // The kinds the save books, each typed into the screen.
    struct Clase
    {
        const char *nombre;
        TFacturador modo;
        const char *empresa;
        bool contado;
        // The accounts of the counterpart, of the articles and of VAT, and whether the articles
        // and VAT go to the debit.
        const char *contrapartida, *articulos, *iva;
        bool conceptosAlDebe;
    };
    static const std::vector<Clase> &clases()
    {
        static const std::vector<Clase> c {
            { "venta de contado", TFacturador::TFFactArticulos, "C40", true, "Caja", "Ventas",
                "IVA DF", false },
            { "venta en cuenta corriente", TFacturador::TFFactArticulos, "C40", false, "Deudores",
                "Ventas", "IVA DF", false },
            { "nota de crédito", TFacturador::TFNCreArticulos, "C40", false, "Deudores", "Ventas",
                "IVA DF", true },
            { "compra", TFacturador::TFFCompraArticulos, "P43", false, "Proveedores", "Compras",
                "IVA CF", true },
        };
        return c;
    }
    void teclear(const Clase &k)
    {
        comprobante(k.modo, k.empresa, { { "A1", "2" }, { "A2", "3" } });
        exec(
            QStringLiteral("UPDATE TMP_Comprobante SET Id_CondicionPago = %1 WHERE Id_TmpComp = %2")
                .arg(k.contado ? 1 : 2)
                .arg(idTmp()));
    }
    // The lines of the stored entries as "account:debit:credit", in the entry's order.
    QStringList renglonesGuardados()
    {
        return columna("SELECT CONCAT(C.Descripcion, ':', TRIM(TRAILING '.' FROM TRIM(TRAILING "
                       "'0' FROM D.ValorDebe)), ':', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' "
                       "FROM D.ValorHaber))) FROM ContabAsientosDetalle D JOIN ContabCuentas C ON "
                       "C.Id_CuentaContab = D.Id_CuentaContab WHERE D.Estado <> 22 ORDER BY "
                       "D.Id_AsientoDet");
    }
    static QString sinCeros(QString v)
    {
        if (v.contains(u'.')) {
            while (v.endsWith(u'0'))
                v.chop(1);
            if (v.endsWith(u'.'))
                v.chop(1);
        }
        return v.isEmpty() ? QStringLiteral("0") : v;
    }
    qint64 proxNroAsiento() { return entero("SELECT ProxNroAsiento FROM ContabDatos"); }
    // Nothing of the voucher or of its entry is stored, and no number was taken.
    void nadaGuardado(int tipo, qint64 proximo, qint64 proximoAsiento)
    {
        for (const char *tabla : { "Facturas", "Ventas", "ComprobantesTasasIVA", "ContabAsientos",
                 "ContabAsientosDetalle", "ContabRAsientosComprobantes" })
            EXPECT_EQ(filas(tabla), 0) << tabla;
        EXPECT_EQ(proximoNro(tipo), proximo);
        EXPECT_EQ(proxNroAsiento(), proximoAsiento);
    }
    qint64 conexionDelPrograma()
    {
        platform::Query q(DtMod->MyConnection);
        q.setSqlText(QStringLiteral("SELECT CONNECTION_ID() AS Id"));
        q.open();
        return q.fieldByName(QStringLiteral("Id")).asInteger();
    }

private:
    std::optional<platform::ScopedHook<bool()>> m_genera;
    std::optional<platform::ScopedHook<TTrasConfirmar(const TRComprobante &)>> m_asentar;
    std::optional<platform::ScopedHook<bool(const QString &, QString &, QString &)>> m_nroCompra;
    std::optional<platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)>>
        m_fechasCompra;
};

// Sales take the cash or the customer to the debit, purchases and credit notes the other way
// round; the entry is numbered from the settings and its concept names the voucher's number.
TEST_F(AsientosGrabacionTest, EachKindIsStoredWithItsEntryAndLink)
{
    imputaciones({ 1, 2 });
    qint64 nroAsiento = proxNroAsiento();
    for (const Clase &k : clases()) {
        SCOPED_TRACE(k.nombre);
        teclear(k);
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'\n').toStdString();
        const qint64 id = FrmFacturador->Edicion().IdUltCompGenerado;
        const QString total
            = sinCeros(valor(QStringLiteral("SELECT ABS(TRUNCATE(Total, 2)) FROM Facturas WHERE "
                                            "Id_Comprobante = %1")
                                 .arg(id))
                           .toString());
        const QString iva = sinCeros(valor(QStringLiteral("SELECT ABS(SUM(TRUNCATE(ImporteIVA, "
                                                          "2))) FROM ComprobantesTasasIVA WHERE "
                                                          "Id_Comprobante = %1")
                                               .arg(id))
                                         .toString());
        const QString neto = sinCeros(valor(QStringLiteral("SELECT ABS(TRUNCATE(Total, 2)) - "
                                                           "ABS((SELECT SUM(TRUNCATE(ImporteIVA, "
                                                           "2)) FROM ComprobantesTasasIVA WHERE "
                                                           "Id_Comprobante = %1)) FROM Facturas "
                                                           "WHERE Id_Comprobante = %1")
                                                .arg(id))
                                          .toString());
        const qint64 idAsiento = entero(QStringLiteral("SELECT Id_Asiento FROM "
                                                       "ContabRAsientosComprobantes WHERE Id_Comp "
                                                       "= %1 AND Estado = 20")
                                            .arg(id));
        ASSERT_NE(idAsiento, 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(NroAsiento, '|', Concepto, '|', Fecha) FROM "
                                       "ContabAsientos WHERE Id_Asiento = %1")
                            .arg(idAsiento))
                      .toString(),
            QStringLiteral("%1|%2|%3")
                .arg(nroAsiento)
                .arg(GetNombreAbrevYNroComprobante(qint32(id)),
                    valor(QStringLiteral("SELECT Fecha FROM Facturas WHERE Id_Comprobante = %1")
                              .arg(id))
                        .toDate()
                        .toString(Qt::ISODate)));
        const auto lado = [](const char *cuenta, const QString &importe, bool debe) {
            return QString::fromLatin1(cuenta)
                + (debe ? QStringLiteral(":%1:0") : QStringLiteral(":0:%1")).arg(importe);
        };
        // Article lines of one account merge on the credit side; on the debit side only equal
        // amounts do: one line per article, adding up to the net.
        QStringList esperados { lado(k.contrapartida, total, !k.conceptosAlDebe),
            lado(k.iva, iva, k.conceptosAlDebe) };
        QStringList guardados = renglonesGuardados();
        const QString prefijo = QString::fromLatin1(k.articulos) + u':';
        TImporte articulos;
        for (const QString &r : guardados)
            if (r.startsWith(prefijo)) {
                EXPECT_EQ(r.section(u':', k.conceptosAlDebe ? 2 : 1, k.conceptosAlDebe ? 2 : 1),
                    QStringLiteral("0"))
                    << r.toStdString();
                articulos += TImporte::DesdeTexto(
                    r.section(u':', k.conceptosAlDebe ? 1 : 2, k.conceptosAlDebe ? 1 : 2));
            } else {
                EXPECT_TRUE(esperados.removeOne(r)) << r.toStdString();
            }
        EXPECT_TRUE(esperados.isEmpty()) << esperados.join(u' ').toStdString();
        EXPECT_EQ(articulos, TImporte::DesdeTexto(neto));
        EXPECT_EQ(proxNroAsiento(), ++nroAsiento);
        exec("UPDATE ContabAsientosDetalle SET Estado = 22");
    }
    EXPECT_EQ(filas("ContabAsientos"), qint64(clases().size()));
}

// A failure after the entry was written, on the save with row locks (a sale) and on the one under
// table locks (a purchase): the unit is undone whole, the voucher's and the entry's numbers
// included.
TEST_F(AsientosGrabacionTest, AFailureAfterTheEntryLeavesNothing)
{
    imputaciones({ 1, 2 });
    const qint64 proximoAsiento = proxNroAsiento();
    for (const Clase &k : { clases()[1], clases()[3] }) {
        SCOPED_TRACE(k.nombre);
        teclear(k);
        const int tipo = textoCabecera("Tipo").toInt();
        const qint64 proximo = proximoNro(tipo);
        {
            // The step after the entry refuses.
            platform::ScopedHook<TTrasConfirmar(const TRComprobante &)> h(
                pasos().GenerarAsientoComprobante, [&](const TRComprobante &c) -> TTrasConfirmar {
                    EXPECT_FALSE(AsentarComprobanteEnUnidad(c));
                    throw platform::DatabaseError(QStringLiteral("rechazado tras el asiento"));
                });
            MsjGuion guion;
            EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
            EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("rechazado tras el "
                                                                           "asiento")))
                << guion.textos().join(u'\n').toStdString();
            nadaGuardado(tipo, proximo, proximoAsiento);
        }
        {
            // The last row of the entry, its link, is refused by the server.
            exec("CREATE TRIGGER rechazo BEFORE INSERT ON ContabRAsientosComprobantes FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'vinculo rechazado'");
            MsjGuion guion;
            EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
            exec("DROP TRIGGER rechazo");
            EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("vinculo rechazado")))
                << guion.textos().join(u'\n').toStdString();
            nadaGuardado(tipo, proximo, proximoAsiento);
        }
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(entero("SELECT NroAsiento FROM ContabAsientos"), proximoAsiento);
        exec("DELETE FROM ContabRAsientosComprobantes");
        exec("DELETE FROM ContabAsientosDetalle");
        exec("DELETE FROM ContabAsientos");
        exec("DELETE FROM Ventas");
        exec("DELETE FROM ComprobantesTasasIVA");
        exec("DELETE FROM Facturas");
        exec(QStringLiteral("UPDATE ContabDatos SET ProxNroAsiento = %1").arg(proximoAsiento));
    }
}

// The workstation's connection drops once the entry is written: the server undoes everything.
TEST_F(AsientosGrabacionTest, ADroppedConnectionAfterTheEntryLeavesNothing)
{
    imputaciones({ 1, 2 });
    const qint64 proximoAsiento = proxNroAsiento();
    teclear(clases()[1]);
    const int tipo = textoCabecera("Tipo").toInt();
    const qint64 proximo = proximoNro(tipo);
    const qint64 conexion = conexionDelPrograma();
    platform::ScopedHook<TTrasConfirmar(const TRComprobante &)> h(
        pasos().GenerarAsientoComprobante, [&](const TRComprobante &c) {
            TTrasConfirmar t = AsentarComprobanteEnUnidad(c);
            exec(QStringLiteral("KILL CONNECTION %1").arg(conexion));
            return t;
        });
    MsjGuion guion;
    EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("no se guardó nada")))
        << guion.textos().join(u'\n').toStdString();
    nadaGuardado(tipo, proximo, proximoAsiento);
    DtMod->MyConnection->close();
    EXPECT_TRUE(DtMod->MyConnection->open());
}

// A missing account stores the voucher without its entry and says why once it is committed; an
// annulled-stored voucher and a type without an entry are not booked, silently.
TEST_F(AsientosGrabacionTest, WhatIsNotBookedAtSave)
{
    imputaciones({ 1, 2 });
    exec("DELETE FROM ContabImputacion WHERE Codigo = 'C40'");
    const qint64 proximoAsiento = proxNroAsiento();
    teclear(clases()[1]);
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    const qint32 id = qint32(FrmFacturador->Edicion().IdUltCompGenerado);
    // The builder's message for the company of the voucher, after the save's own.
    const auto sinCuenta = [](qint64 empresa, qint32 comp) {
        const QString cr = QStringLiteral("\r");
        return QStringList { "Imposible generar Asiento : La Empresa \""
            + GetCodigoNombreEmpresa(empresa) + "\" en el comprobante " + cr
            + GetNombreAbrevYNroComprobante(comp)
            + ", no posee Cuenta asignada para la operación correspondiente." + cr
            + "Imposible generar el Asiento." };
    };
    EXPECT_EQ(guion.textos(), sinCuenta(40, id));
    EXPECT_EQ(filas("Facturas"), 1);
    EXPECT_EQ(filas("ContabAsientos"), 0);
    EXPECT_EQ(proxNroAsiento(), proximoAsiento);

    // The same under the table locks of a purchase.
    exec("DELETE FROM ContabImputacion WHERE Codigo = 'P43'");
    teclear(clases()[3]);
    guion.limpiar();
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    const qint32 compra = qint32(FrmFacturador->Edicion().IdUltCompGenerado);
    EXPECT_EQ(guion.textos(), sinCuenta(43, compra));
    EXPECT_EQ(filas("Facturas"), 2);
    EXPECT_EQ(filas("ContabAsientos"), 0);

    // A delivery note has no entry kind.
    comprobante(TFacturador::TFRemitoArticulos, "C40", { { "A1", "1" } });
    guion.limpiar();
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filas("Facturas"), 3);
    EXPECT_EQ(filas("ContabAsientos"), 0);

    // The booking routine itself passes over an annulled voucher.
    TRComprobante anulado;
    ASSERT_TRUE(CargarComprobante(id, anulado));
    anulado.Estado = 3;
    EXPECT_FALSE(AsentarComprobanteEnUnidad(anulado));
    EXPECT_EQ(filas("ContabAsientos"), 0);
}

// An entry that does not balance leaves the voucher stored, committed, and opens the editor
// with it; the editor's save books the voucher.
TEST_F(AsientosGrabacionTest, AnUnbalancedEntryIsCompletedInTheEditorAfterTheCommit)
{
    imputaciones({ 1, 2 });
    teclear(clases()[1]);
    // One cent more on the customer's side than the articles and VAT sum up.
    platform::ScopedHook<TTrasConfirmar(const TRComprobante &)> h(
        pasos().GenerarAsientoComprobante, [&](const TRComprobante &c) {
            auto q = ConsultaDtMod({ QStringLiteral("UPDATE Facturas SET Total = Total + 0.01 "
                                                    "WHERE Id_Comprobante = :id") });
            q->paramByName(QStringLiteral("id")).setAsInteger(c.IdComprobante);
            q->execSql();
            return AsentarComprobanteEnUnidad(c);
        });
    bool mostrado = false;
    dialogos::AlMostrarse<TFrmContabAsientos>([&](TFrmContabAsientos *f) {
        mostrado = true;
        // Another workstation sees the voucher: the unit has committed, no lock is held.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 1);
        EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 0);
        EXPECT_FALSE(f->BtnTerminar->isEnabled());
        // The customer's line back to what the voucher's rows sum up.
        const QString total
            = sinCeros(valor("SELECT TRUNCATE(Total - 0.01, 2) FROM Facturas").toString());
        f->Modificar();
        f->Grilla->item(0, TFrmContabAsientos::ColDebe)
            ->setText(QString(total).replace(u'.', u','));
        QTest::keyClick(f, Qt::Key_F9);
    });
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(mostrado);
    const qint32 id = qint32(FrmFacturador->Edicion().IdUltCompGenerado);
    EXPECT_TRUE(ComprobanteAsentado(id)) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filas("ContabAsientos"), 1);
}

// The number the tax agency gives an electronic voucher reaches its entry's concept.
TEST_F(AsientosGrabacionTest, TheEntryConceptFollowsTheAgencyNumber)
{
    imputaciones({ 1, 2 });
    teclear(clases()[1]);
    FrmFacturador->Edicion().EsWS = true;
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
        << guion.textos().join(u'\n').toStdString();
    const qint32 id = qint32(FrmFacturador->Edicion().IdUltCompGenerado);
    const QString antes = GetNombreAbrevYNroComprobante(id);
    EXPECT_EQ(valor("SELECT Concepto FROM ContabAsientos").toString(), antes);
    ASSERT_TRUE(CambiarNroComprobante(id, QStringLiteral("41")));
    EXPECT_NE(GetNombreAbrevYNroComprobante(id), antes);
    EXPECT_EQ(
        valor("SELECT Concepto FROM ContabAsientos").toString(), GetNombreAbrevYNroComprobante(id));
    // A concept the user wrote stays.
    exec("UPDATE ContabAsientos SET Concepto = 'Venta especial'");
    ASSERT_TRUE(CambiarNroComprobante(id, QStringLiteral("42")));
    EXPECT_EQ(valor("SELECT Concepto FROM ContabAsientos").toString(), "Venta especial");
}

// Run only as a child of the test below: a workstation saving invoices with their entries, the
// booking as the program registers it.
TEST(AsientosGrabacionPuesto, GuardaFacturasConAsientos)
{
    const QString base = qEnvironmentVariable(kVarBase);
    if (base.isEmpty())
        return;
    PuestoDeGrabacion(base, qEnvironmentVariableIntValue(kVarCantidad),
        qEnvironmentVariable(kVarLargada), false,
        [](TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &programa) {
            p.GeneraAsientosAuto = programa.GeneraAsientosAuto;
            p.GenerarAsientoComprobante = programa.GenerarAsientoComprobante;
        });
}

// Four workstations invoice with automatic entries while four others type entries by hand: every
// entry number is taken once and none skipped, and each invoice is booked once.
TEST_F(AsientosGrabacionTest, EightWorkstationsBookingAtOnceTakeEveryNumberOnce)
{
    constexpr int kFacturadores = 4;
    constexpr int kFacturas = 8;
    constexpr int kManuales = 4;
    constexpr int kAsientos = 15;
    imputaciones({ 1, 2 });
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
    for (int p = 0; p < kFacturadores; ++p)
        puestos.push_back(std::make_unique<testsupport::ProcesoHijo>(
            QStringLiteral("AsientosGrabacionPuesto.GuardaFacturasConAsientos"),
            QMap<QString, QString> { { QString::fromLatin1(kVarBase), databaseName() },
                { QString::fromLatin1(kVarCantidad), QString::number(kFacturas) },
                { QString::fromLatin1(kVarLargada), largada } }));
    for (auto &p : puestos)
        ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();

    detail::TContextoAsiento ctx;
    ctx.IdEntidad = kEntidad;
    ctx.IdContabDato = entero("SELECT Id_ContabDato FROM ContabDatos");
    ctx.IdEjercicio = 1;
    TAsientoConDetalle a;
    a.A.Fecha = QDateAFecha(QDate(2026, 3, 10));
    a.A.Concepto = QStringLiteral("A mano");
    a.Agregar(cta("Caja"), TImporte(1), TImporte());
    a.Agregar(cta("Ventas"), TImporte(), TImporte(1));
    std::vector<std::string> errores(kManuales);
    const auto aMano = [&](int puesto) {
        errores[size_t(puesto)] = AsientosAMano(databaseName(), puesto, ctx, a, kAsientos, largada);
    };
    std::vector<std::thread> hilos;
    for (int p = 0; p < kManuales; ++p)
        hilos.emplace_back(aMano, p);
    {
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (auto &h : hilos)
        h.join();
    for (auto &p : puestos) {
        ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        EXPECT_TRUE(p->salida().contains("FIN 0")) << p->salida().toStdString();
    }
    for (int p = 0; p < kManuales; ++p)
        EXPECT_EQ(errores[size_t(p)], "") << p;

    const int facturas = kFacturadores * kFacturas;
    const int total = facturas + kManuales * kAsientos;
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', COUNT(*), COUNT(DISTINCT NroAsiento), MIN(NroAsiento), "
                    "MAX(NroAsiento)) FROM ContabAsientos")
                  .toString(),
        QStringLiteral("%1|%1|1|%1").arg(total));
    EXPECT_EQ(proxNroAsiento(), total + 1);
    EXPECT_EQ(filas("Facturas"), facturas);
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', COUNT(*), COUNT(DISTINCT R.Id_Comp), COUNT(DISTINCT "
                    "R.Id_Asiento)) FROM ContabRAsientosComprobantes R JOIN Facturas F ON "
                    "F.Id_Comprobante = R.Id_Comp WHERE R.Estado = 20")
                  .toString(),
        QStringLiteral("%1|%1|%1").arg(facturas));
}

} // namespace
} // namespace pruebas
