/*
 * Test fixture for electronic invoicing on top of the point-of-sale one. It seeds a domestic and
 * an export point of sale, starts the simulated agency for both, and gives tests a way to store a
 * voucher ready to be authorised. guardarFE() numbers the voucher through the program's own
 * insertion and then fills the calculated tables with direct SQL. The remaining methods read back
 * what the database holds and what the agency received.
 */
#include "fe_prueba.h"

#include "companies/empresa.h"
#include "fiscal/autorizacionfe.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "platform/com/classregistry.h"
#include "platform/com/comruntime.h"
#include "vouchers/numeracion/numeracion.h"

#include <QDir>
#include <QFile>

namespace pruebas {

using namespace platform::com;

// The numerators are initialised by point of sale id, so the two points must be inserted first.
void FETest::sembrar()
{
    ComprobantesTest::sembrar();
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
         "Id_PtoVtaClase) VALUES (1, 5, '0003', 'Electrónico', 4), (2, 5, '0004', "
         "'Exportación', 5)");
    exec("CALL InicNumeradoresComprobantes(1)");
    exec("CALL InicNumeradoresComprobantes(2)");
}

void FETest::SetUp()
{
    PuestoPtoVtaTest::SetUp();
    // A fatal failure in the base SetUp() returns only from there; without this check the agency
    // would start on an unfinished database.
    if (HasFatalFailure())
        return;
    iniciarAgencia(kEntidad, { kPtoVtaFE, kPtoVtaFEx });
}

void FETest::TearDown()
{
    // Stopped before the base class takes down what the agency was started on, the reverse of
    // SetUp().
    terminarAgencia();
    PuestoPtoVtaTest::TearDown();
}

// Returns the id of the new voucher, which nro() and calc() take. The voucher is left with
// Autorizado FALSE.
qint32 FETest::guardarFE(const TComprobanteFE &v)
{
    // Not stored by this method; it just supplies the customer data that PrepararComprobanteNuevo
    // receives.
    TREmpresa e;
    e.IdEmpresa = 77;
    e.Codigo = QStringLiteral("C77");
    e.Nombre = v.nombre;
    e.CodCondIVA = quint8(v.condIVA);
    TRComprobante c;
    c.IdPtoVta = v.ptoVta;
    c.NroPtoVta = v.ptoVta == kPtoVtaFE ? QStringLiteral("0003") : QStringLiteral("0004");
    c.Fecha = QDateAFecha(v.fecha);
    c.EsFE = true;
    PrepararComprobanteNuevo(e, v.tipo, c);
    c.Total = imp(v.total);
    {
        // The script object lives for the insertion alone, and its texts are printed if that
        // fails.
        MsjGuion guion;
        EXPECT_TRUE(InsertarComprobanteNumerado(c)) << guion.textos().join('|').toStdString();
    }
    // Read after the insertion, because the rows below refer to the voucher by this id.
    const qint32 id = c.IdComprobante;
    QSqlQuery q(db());
    q.prepare(QStringLiteral(
        "INSERT INTO ComprobantesCalc (Id_Comp, Id_Entidad, Id_PtoVta, Tipo, NroPtoVta, Numero, "
        "CUIT, CodCondIVA, FECHA_y_Hora, VENCE, EsConcepto, EsFE, EsFEx, TotalFinal, "
        "NetoGravadoFinal, NetoNoGravadoFinal, DivisaComprobante, CotizacionDivisaComprobante, "
        "EmpresaNombre, DIRECCION, LOCALIDAD, PROVINCIA, CondPago, Autorizado) VALUES (?, 5, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Contado', FALSE)"));
    // The point of sale decides the kind of voucher: exactly one of EsFE and EsFEx is true.
    const bool exportacion = v.ptoVta == kPtoVtaFEx;
    // The values are bound by position and must follow the order of the question marks above;
    // entity, payment condition and Autorizado are literals in the statement. Amounts are bound as
    // text, so the test's decimals do not pass through a double.
    for (const QVariant &x : QVariantList { id, v.ptoVta, v.tipo, c.NroPtoVta, c.NroComprobante,
             v.cuit, v.condIVA, QDateTime(v.fecha, QTime(10, 30)), v.vence, v.concepto,
             !exportacion, exportacion, QString::fromLatin1(v.total), QString::fromLatin1(v.neto),
             QString::fromLatin1(v.noGravado), v.divisa, QString::fromLatin1(v.cotizacion),
             v.nombre, v.direccion, v.localidad, v.provincia })
        q.addBindValue(x);
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void. The method therefore
    // goes on after a failed insert, and later failures may just follow from this one.
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    for (const TIvaPrueba &i : v.iva)
        exec(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, "
                            "BaseImp, ImporteIVA) VALUES (%1, %2, %3, %4)")
                 .arg(id)
                 .arg(i.id)
                 .arg(QLatin1String(i.base), QLatin1String(i.importe)));
    for (const TTributoPrueba &t : v.tributos)
        exec(QStringLiteral("INSERT INTO CompCalcOtrosTributos (Id_Comp, Id_Tributo, "
                            "Id_GrupoAFIP, Porc, BaseImp, Importe) VALUES (%1, %2, %3, %4, %5, "
                            "%6)")
                 .arg(id)
                 .arg(t.tributo)
                 .arg(t.grupo)
                 .arg(QLatin1String(t.porc), QLatin1String(t.base), QLatin1String(t.importe)));
    for (const TRenglonPrueba &r : v.renglones) {
        QSqlQuery d(db());
        d.prepare(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, CodigoArticulo, "
                                 "Descripcion, CantTotal, Id_Unidad, TotalSDescFRM, "
                                 "TotalxCantCDescFRM, Estado) VALUES (?, ?, ?, ?, ?, ?, ?, 20)"));
        for (const QVariant &x : QVariantList { id, QString::fromUtf8(r.codigo),
                 QString::fromUtf8(r.descripcion), QString::fromLatin1(r.cantidad), r.unidad,
                 QString::fromLatin1(r.precio), QString::fromLatin1(r.total) })
            d.addBindValue(x);
        EXPECT_TRUE(d.exec()) << d.lastError().text().toStdString();
    }
    // Export vouchers alone get this row; the destination and language are fixed, while the test
    // chooses the permit flag and the incoterms.
    if (exportacion)
        exec(QStringLiteral("INSERT INTO CompCalcExpImp (Id_Comp, Id_DestinoCmp, Id_Idioma, Ape, "
                            "IncoTerms, OtrosDatosComerciales, OtrosDatosGenerales) VALUES (%1, "
                            "203, 1, %2, '%3', 'Comerciales', 'Generales')")
                 .arg(id)
                 .arg(v.ape ? 1 : 0)
                 .arg(v.incoterms));
    // Ventas and CCEmpre hold copies of the voucher number, so they take it from the inserted
    // record and not from the test's data.
    exec(QStringLiteral("INSERT INTO Ventas (Id_Comprobante, NroComprobante) VALUES (%1, '%2')")
             .arg(id)
             .arg(c.NroComprobante));
    exec(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Comprobante, TipoComprobante, "
                        "NroPtoVta, NroComprobante) VALUES (5, %1, %2, '%3', '%4')")
             .arg(id)
             .arg(v.tipo)
             .arg(c.NroPtoVta, c.NroComprobante));
    return id;
}

// Reads Facturas, not the calculated table, so it gives the number stored there at the time of the
// call.
QString FETest::nro(qint32 id)
{
    return valor(
        QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id))
        .toString();
}

// The column is placed in the SQL text because a column name cannot be a bound value; pass a plain
// column name.
QString FETest::calc(qint32 id, const char *columna)
{
    return testsupport::firstText(db(),
        QStringLiteral("SELECT %1 FROM ComprobantesCalc WHERE Id_Comp = %2")
            .arg(QLatin1String(columna))
            .arg(id));
}

QList<QStringList> FETest::enviados(const QString &operacion)
{
    QList<QStringList> r;
    for (const standin::Request &q : agencia->servicio().requests()) {
        QString op;
        const QStringList o = standin::outline(q.body, &op);
        if (op == operacion)
            r << o;
    }
    return r;
}

} // namespace pruebas
