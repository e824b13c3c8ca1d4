#pragma once
// Two points of sale of entity 5 with every numerator at 1: 1 ("0002") with its own series per
// type, 2 ("0003") with invoices, debit and credit notes sharing one series.

#include "comprobantes_prueba.h"

#include "companies/empresa.h"
#include "tests/support/testdb.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/numeracion/numeracionnucleo.h"

#include <QSqlQuery>

namespace pruebas {

constexpr qint32 kPtoVta = 1;
constexpr qint32 kPtoVtaCompartido = 2;

class NumeracionTest : public ComprobantesTest
{
protected:
    void sembrar() override
    {
        ComprobantesTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "MismoNroFactNDebNCre) VALUES (1, 5, '0002', 'Mostrador', FALSE), "
             "(2, 5, '0003', 'Serie única', TRUE)");
        exec("CALL InicNumeradoresComprobantes(1)");
        exec("CALL InicNumeradoresComprobantes(2)");
    }

    static TREmpresa empresa(qint32 id = 77)
    {
        TREmpresa e;
        e.IdEmpresa = id;
        e.Codigo = QStringLiteral("C%1").arg(id);
        e.Nombre = QStringLiteral("Cliente %1").arg(id);
        e.CodCondIVA = 1;
        e.CodigoProvincia = 12;
        return e;
    }

    qint64 proximo(qint32 ptoVta, int tipo)
    {
        return valor(QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                    "Id_PtoVta = %1 AND Tipo = %2")
                         .arg(ptoVta)
                         .arg(tipo))
            .toLongLong();
    }
    void fijarProximo(qint32 ptoVta, int tipo, qint64 nro)
    {
        exec(QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = %3 WHERE Id_PtoVta "
                            "= %1 AND Tipo = %2")
                 .arg(ptoVta)
                 .arg(tipo)
                 .arg(nro));
    }
    int comprobantes() { return valor(QStringLiteral("SELECT COUNT(*) FROM Facturas")).toInt(); }

    // A prepared voucher of the type at the point of sale, with the given number (empty: drawn).
    TRComprobante nuevo(quint8 tipo, qint32 ptoVta, const QString &nro = {}, bool esFE = false)
    {
        TRComprobante c;
        c.IdPtoVta = ptoVta;
        c.NroComprobante = nro;
        c.EsFE = esFE;
        PrepararComprobanteNuevo(empresa(), tipo, c);
        return c;
    }

    // The context the numbering reads for entity 5, branch 1 at the point of sale.
    static detail::TContextoNumeracion contexto(qint32 ptoVta)
    {
        detail::TContextoNumeracion ctx;
        ctx.idEntidad = kEntidad;
        ctx.idSucursal = 1;
        ctx.mismoNroFactNDebNCre = ptoVta == kPtoVtaCompartido;
        return ctx;
    }
};

// Another workstation: true when it can take a write lock on the table within a second.
inline bool otroPuedeBloquear(const QString &base, const QString &tabla)
{
    const QString nombre = QStringLiteral("otro_puesto");
    bool ok = false;
    {
        QSqlDatabase otro = testsupport::openServerConnection(nombre, base);
        QSqlQuery q(otro);
        q.exec(QStringLiteral("SET SESSION lock_wait_timeout = 1"));
        ok = q.exec(QStringLiteral("LOCK TABLES %1 WRITE").arg(tabla));
        q.exec(QStringLiteral("UNLOCK TABLES"));
    }
    QSqlDatabase::removeDatabase(nombre);
    return ok;
}

} // namespace pruebas
