/*
 * Lets tests drive the invoicing screen against a database and check what reached it. SetUp makes
 * entity 5 and branch 1 current and replaces the user name and permission functions; abrir() then
 * builds a screen and publishes it as FrmFacturador. The helpers that write or read the draft go
 * through that pointer, so they need an open screen. Writes use the draft's own queries, while the
 * readers ask the server with SQL and so see only what was posted.
 */
#pragma once
// A company database with the main data module connected, entity 5 (a registered responsible)
// and its branch 1 current, the entity's VAT rates and type sets, and helpers that open an
// invoicing screen on a new draft and add lines to it.

#include "articles/dtmodarticulos.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/parametrossql.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/latidocomprobantetmp.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "tests/invoicing/importe_impresion.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <functional>
#include <memory>

namespace pruebas {

// The seeding SQL here and in DirectivasPrueba writes 5 literally, so this value can't change
// alone.
constexpr qint64 kEntidad = 5;

// Amounts are given as text, so a test's "0.1" isn't rounded through a double first.
inline TImporte imp(const char *texto)
{
    return TImporte::DesdeTexto(QString::fromLatin1(texto));
}

class FacturacionTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        // The branch row names the entity and the VAT rates are created for it, so the order is
        // entity, branch, rates.
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA) VALUES "
             "(5, '20111111112', 'Cinco SA', 2)");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, DecimalesPrecios) VALUES "
             "(1, 5, 'Central', 2)");
        exec("CALL InicTasasIVA(5)");
    }
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function; without this check the
        // steps below would run on a half-made session.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
        InicializarTiposComprobantes(2, false, true);
        // Each setter hands back the function it replaces, kept so that TearDown can put it back.
        m_usuario = FijarNombreUsuarioActual([] { return QStringLiteral("cajero"); });
        m_permisos = FijarAplicarPermisos({});
    }
    void TearDown() override
    {
        // The screen goes first, while the session and the voucher types are still in place; the
        // base TearDown comes last.
        m_pantalla.reset();
        FrmFacturador = nullptr;
        FijarAplicarPermisos(m_permisos);
        FijarNombreUsuarioActual(m_usuario);
        LimpiarTiposComprobantes();
        DtModSessionTest::TearDown();
    }

    // A screen in the mode on a new draft, published as FrmFacturador.
    TFrmFacturador &abrir(TFacturador modo)
    {
        // Opening again destroys the earlier screen, so a reference returned before is no longer
        // valid.
        m_pantalla = std::make_unique<TFrmFacturador>();
        // The mode has to be set before InicFacturador() starts the screen.
        m_pantalla->Edicion().TipoFacturador = modo;
        m_pantalla->InicFacturador();
        FrmFacturador = m_pantalla.get();
        return *m_pantalla;
    }
    void cerrar()
    {
        m_pantalla.reset();
        FrmFacturador = nullptr;
    }

    // Header columns of the open draft.
    void cabecera(const std::function<void(platform::Query &)> &cambios)
    {
        // The callback only sets columns; edit and post are done around it.
        platform::Query &q = *FrmFacturador->Edicion().MyQCompTMP();
        q.edit();
        cambios(q);
        q.post();
    }
    // A line of the open draft; `cambios` sets its columns.
    void renglon(const std::function<void(platform::Query &)> &cambios)
    {
        platform::Query &d = *FrmFacturador->Edicion().MyQCompDetTMP();
        // Counted before append(), so the new row isn't included: with two lines this gives 3.
        const int nro = d.recordCount() + 1;
        d.append();
        d.fieldByName(QStringLiteral("Id_TmpComp"))
            .setAsInteger(FrmFacturador->Edicion().IdCompTmp());
        d.fieldByName(QStringLiteral("NroRenglon")).setAsInteger(nro);
        d.fieldByName(QStringLiteral("Descripcion"))
            .setAsString(QStringLiteral("Artículo %1").arg(nro));
        // Defaults for a plain line, one unit and fully taxed; cambios runs after them, so what it
        // sets wins.
        d.fieldByName(QStringLiteral("Cantidad")).setAsDecimal(QStringLiteral("1"));
        d.fieldByName(QStringLiteral("Piezas")).setAsDecimal(QStringLiteral("1"));
        d.fieldByName(QStringLiteral("Id_TasaIva")).setAsInteger(5);
        d.fieldByName(QStringLiteral("PorcGravadoIVA")).setAsDecimal(QStringLiteral("100"));
        cambios(d);
        d.post();
    }
    // Meant for use inside the callbacks of cabecera() and renglon(): it neither opens the edit
    // nor posts it.
    static void fijar(platform::Query &q, const char *campo, const char *valor)
    {
        q.fieldByName(QString::fromLatin1(campo)).setAsDecimal(QString::fromLatin1(valor));
    }

    // An amount column read back from the server, exact.
    TImporte importe(const QString &sql)
    {
        const QString t = testsupport::firstText(db(), sql, true);
        // A NULL column arrives as the text NULL and becomes a default TImporte instead of being
        // parsed.
        return t == QLatin1String("NULL") ? TImporte() : TImporte::DesdeTexto(t);
    }
    // Gives 0 when the value is NULL or not a number.
    qint64 entero(const QString &sql) { return valor(sql).toLongLong(); }
    QString idTmp() const { return QString::number(FrmFacturador->Edicion().IdCompTmp()); }
    TImporte columnaCabecera(const char *campo)
    {
        return importe(QStringLiteral("SELECT %1 FROM TMP_Comprobante WHERE Id_TmpComp = %2")
                           .arg(QString::fromLatin1(campo), idTmp()));
    }
    // A header or line column of the open draft, as text.
    QString textoCabecera(const char *campo)
    {
        return valor(QStringLiteral("SELECT %1 FROM TMP_Comprobante WHERE Id_TmpComp = %2")
                         .arg(QString::fromLatin1(campo), idTmp()))
            .toString();
    }
    QString textoRenglon(const char *campo, int nro = 1)
    {
        // Finds the line by the number renglon() gave it, which starts at 1.
        return valor(QStringLiteral("SELECT %1 FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %2 "
                                    "AND NroRenglon = %3")
                         .arg(QString::fromLatin1(campo), idTmp())
                         .arg(nro))
            .toString();
    }

private:
    // Owns the screen; FrmFacturador only points at it, so the two are reset together.
    std::unique_ptr<TFrmFacturador> m_pantalla;
    std::function<QString()> m_usuario;
    std::function<void(QObject *)> m_permisos;
};

// Drafts that take lines of articles.
class FacturacionArticulosTest : public FacturacionTest
{
};

} // namespace pruebas
