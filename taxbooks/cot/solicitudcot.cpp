/*
 * Turns a stored transport operation into one request to the agency's component and records the
 * answer. SolicitarCOT loads the operation and the entity, sets the client's fields, then walks
 * the vouchers of COTCompTMP and the lines of each, adding a remito and its products as it goes. A
 * voucher type, article code or unit without a value for the agency returns before Enviar. A
 * refusal marks the operation 44, while a code goes to RegistrarCOTAutorizado, which numbers it.
 * GuardarClaveARBACOT writes the same ini entry that SolicitarCOT unscrambles for the client.
 */
#include "taxbooks/cot/solicitudcot.h"

#include "articles/busquedasarticulos.h"
#include "companies/entidades.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "taxbooks/cot/operacionescot.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QFile>

namespace {

QString fechaAAAAMMDD(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// The leading space is part of the value sent. Empty means a type outside the table, which
// SolicitarCOT takes as a reason to stop.
QString letraComprobante(int tipo)
{
    return TextoSegunTabla(tipo,
        { { TipoCmp::FacturaA, " A" }, { TipoCmp::FacturaB, " B" }, { TipoCmp::Remito, " R" } },
        "");
}

} // namespace

QString LetraProvinciaCOT(int idProvincia)
{
    // The position is the province id minus one: 1 gives "C", 2 gives "B", 24 gives "T". The range
    // test below keeps the index inside the 24 letters.
    static const char kLetras[] = "CBKXWHUEPYLFMNQRAJDZSGVT";
    if (idProvincia < 1 || idProvincia > 24)
        return QString();
    return QString(QLatin1Char(kLetras[idProvincia - 1]));
}

int UnidadCOT(int unidad)
{
    // Our unit 2 becomes 5, for example; 6 is not in the table and gives 0, which makes
    // SolicitarCOT stop.
    return SegunTabla<int, int>(
        unidad, { { 1, 1 }, { 2, 5 }, { 3, 4 }, { 4, 6 }, { 5, 2 }, { 7, 3 } }, 0);
}

qint64 CantidadCentesimosCOT(const QString &cantidadDecimal)
{
    // Done on decimal text, not on a floating value: rounded to two decimals, half away from zero,
    // and then reduced to its digits. "12.5" becomes 12.50 and so 1250; "1.005" becomes 1.01 and
    // so 101.
    const TImporte c = TImporte::DesdeTexto(cantidadDecimal);
    return SoloNumeros(c.toString(2, TModoRedondeo::MitadAlejandoseDeCero)).toLongLong();
}

TResultadoSolicitudCOT SolicitarCOT(qint64 idCot, TComponenteCOT componente)
{
    // Starts as NoEnviada, so each return before Enviar reports by itself that nothing was sent.
    TResultadoSolicitudCOT r;
    TRCOT op;
    if (!CargarOperacionCOT(idCot, op))
        return r;
    TREntidad ent;
    CargarEntidad(GetIdEntidad(), ent);
    // The component receives the CUIT as a double; its 11 digits are well within what a double
    // holds exactly.
    const double cuit = double(ExtraerEntero64(ent.NroCUIT));
    const bool prueba = LeerIniFlag(IniSeccion, QStringLiteral("ARBACOTEsModoTest"));

    IClienteCOT &cli = *componente.Cliente;
    IRemitoCOT &rem = *componente.Remito;
    IProductoCOT &prod = *componente.Producto;
    // In test mode the field is not set to false but left untouched.
    if (!prueba)
        cli.Fijar(TCampoClienteCOT::Produccion, true);
    cli.Fijar(TCampoClienteCOT::CUIT, cuit);
    cli.Fijar(TCampoClienteCOT::Password,
        DesencriptarTexto(LeerIniTexto(IniSeccion, QStringLiteral("ARBACOTPass"))));
    cli.Fijar(TCampoClienteCOT::Entero0, 0);
    cli.Fijar(TCampoClienteCOT::Entero1, 1);
    cli.Fijar(TCampoClienteCOT::FechaAlta, fechaAAAAMMDD(op.FechaAlta));
    cli.Fijar(TCampoClienteCOT::Entero10, 10);
    // The client's own fields are complete here; vouchers and products are added after this call,
    // following the component's fixed order.
    cli.Preparar();

    // The work table supplies the destination of each voucher; its date, number, recipient and
    // total come from the voucher itself, loaded inside the loop.
    auto remitos = LeerDtMod({ QStringLiteral("SELECT * FROM COTCompTMP"),
        QStringLiteral("WHERE Estado <> 22 ORDER BY Id_Tmp") });
    for (remitos->first(); !remitos->eof(); remitos->next()) {
        const auto idComp = qint32(EnteroCampo(*remitos, u"Id_Comp"));
        TRComprobante comp;
        CargarComprobante(idComp, comp);
        const QString letra = letraComprobante(comp.TipoComprobante);
        if (letra.isEmpty()) {
            MsjError(QStringLiteral("El Comprobante ") + GetNombreAbrevYNroComprobante(idComp)
                + QStringLiteral(", no es de un tipo que admita el COT."));
            return r;
        }
        using C = TCampoRemitoCOT;
        // One rem object serves all the vouchers, so each field is set again on every pass; one
        // left out could carry the previous voucher's value into this one.
        rem.Fijar(C::CUITEmisor, cuit);
        rem.Fijar(C::Fecha, fechaAAAAMMDD(FechaAQDate(comp.Fecha)));
        rem.Fijar(C::RazonSocialEmisor, ent.RazonSocial);
        rem.Fijar(C::CalleOrigen, op.DireccionOri);
        rem.Fijar(C::NumeroOrigen, op.DireccionNroOri);
        rem.Fijar(C::CodPostalOrigen, op.CodPostalOri);
        rem.Fijar(C::LocalidadOrigen, op.LocalidadOri);
        rem.Fijar(C::ProvinciaOrigen, LetraProvinciaCOT(op.CodigoProvOri));
        rem.Fijar(C::EsEmisor, QStringLiteral("SI"));
        rem.Fijar(C::CUITTransporte, double(op.CUITTransporte));
        rem.Fijar(C::Patente, op.Patente);
        rem.Fijar(C::TipoAFIP, GetTipoAFIPComprobante(comp.TipoComprobante));
        rem.Fijar(C::Letra, letra);
        rem.Fijar(C::PuntoDeVenta, comp.NroPtoVta.toInt());
        rem.Fijar(C::Numero, comp.NroComprobante.toLongLong());
        rem.Fijar(C::FechaSalida, fechaAAAAMMDD(op.FechaSalida));
        rem.Fijar(C::Sentido, QStringLiteral("E"));
        rem.Fijar(C::Entero0, 0);
        rem.Fijar(C::Verdadero, true);
        rem.Fijar(C::CUITDestinatario, double(ExtraerEntero64(comp.NroCUIT)));
        rem.Fijar(C::NombreDestinatario, comp.NombreEmpresa);
        rem.Fijar(C::CalleDestino, TextoCampo(*remitos, u"DireccionDestino"));
        rem.Fijar(C::NumeroDestino, int(EnteroCampo(*remitos, u"DireccionNroDestino")));
        rem.Fijar(C::CodPostalDestino, TextoCampo(*remitos, u"CodPostalDestino"));
        rem.Fijar(C::LocalidadDestino, TextoCampo(*remitos, u"LocalidadDestino"));
        rem.Fijar(C::ProvinciaDestino,
            LetraProvinciaCOT(int(EnteroCampo(*remitos, u"CodigoProvDestino"))));
        // Reads back the number set above: 0 is declared as "S/N". Otherwise a null value is
        // written, so that the mark of an earlier voucher does not stay in the shared object.
        rem.Fijar(C::SinNumero,
            rem.Leer(C::NumeroDestino).toInt() == 0 ? QVariant(QStringLiteral("S/N")) : QVariant());
        rem.Fijar(C::Total, comp.Total.toString(2, TModoRedondeo::MitadAlejandoseDeCero));
        cli.AgregarRemito(rem);

        // The LEFT JOIN keeps a line whose article is no longer in Articulos: its CodigoCOT comes
        // null, reads as empty and stops the request, instead of the line silently dropping out of
        // the declaration. Lines without an article id, or in state 3 or 22, are not declared.
        auto lineas = LeerDtMod(
            { QStringLiteral("SELECT V.Id_Articulo, V.CodigoArticulo, "
                             "V.DescripcionArticulo, V.Cantidad, A.CodigoCOT"),
                QStringLiteral(
                    "FROM Ventas V LEFT JOIN Articulos A ON A.Id_Articulo = V.Id_Articulo"),
                QStringLiteral("WHERE (V.Id_Comprobante = :c) AND (V.Id_Articulo > 0)"),
                QStringLiteral("  AND NOT (V.Estado IN (3, 22))"),
                QStringLiteral("ORDER BY V.Id_Venta") },
            QStringLiteral("c"), idComp);
        for (lineas->first(); !lineas->eof(); lineas->next()) {
            const QString codigoArt = TextoCampo(*lineas, u"CodigoArticulo").trimmed();
            const qint64 idArt = EnteroCampo(*lineas, u"Id_Articulo");
            const QString codigoCOT = TextoCampo(*lineas, u"CodigoCOT").trimmed();
            if (codigoCOT.isEmpty()) {
                MsjError(QStringLiteral("El Articulo ") + codigoArt
                    + QStringLiteral(", no posee Codigo de ARBA."));
                // Lets the caller know which article needs a code before trying again.
                r.ArticuloSinCodigo = idArt;
                return r;
            }
            const int unidad = GetUnidadArticulo(idArt);
            const int unidadCOT = UnidadCOT(unidad);
            if (unidadCOT == 0) {
                MsjError(QStringLiteral("El Articulo ") + codigoArt
                    + QStringLiteral(", no tiene una unidad de medida que admita el COT."));
                return r;
            }
            QString nombreUnidad;
            GetNombreUnidadMedida(unidad, nombreUnidad);
            using P = TCampoProductoCOT;
            prod.Fijar(P::CodigoCOT, codigoCOT);
            prod.Fijar(P::Unidad, unidadCOT);
            // The field is read as text so that the hundredths are worked out without binary
            // rounding; a quantity of 3 is sent as 300.
            prod.Fijar(
                P::Cantidad, double(CantidadCentesimosCOT(Campo(*lineas, u"Cantidad").asString())));
            prod.Fijar(P::CodigoArticulo, codigoArt);
            prod.Fijar(P::Descripcion, TextoCampo(*lineas, u"DescripcionArticulo").left(40));
            prod.Fijar(P::NombreUnidad, nombreUnidad);
            prod.Fijar(P::Cantidad2, prod.Leer(P::Cantidad));
            cli.AgregarProducto(prod);
        }
    }

    // COTS has not been written up to this point, so an exception thrown by the send leaves the
    // operation in its earlier state.
    cli.Enviar();
    cli.EntregarResultado(*componente.Resultado);
    const IResultadoCOT &res = *componente.Resultado;
    if (!res.Exito()) {
        r.Estado = TResultadoSolicitudCOT::Rechazada;
        r.Error = res.TextoError(0, 0);
        // The condition on 33 protects an operation that already has its code: a later refusal
        // does not overwrite that state.
        EjecutarDtMod(
            { QStringLiteral("UPDATE COTS SET Estado = 44"),
                QStringLiteral("WHERE (Id_COT = :id) AND (Estado <> 33)") },
            [idCot](
                platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idCot); },
            QStringLiteral("No se pudo grabar el rechazo del COT"));
        RegistrarLog(QStringLiteral("COT %1 rechazado por ARBA: ").arg(idCot) + r.Error);
        MsjError(QStringLiteral("ARBA ") + r.Error);
        return r;
    }
    // Filled before storing, so the caller has the agency's code even when the registration
    // returns 0 and Estado stays NoEnviada.
    r.Codigo = res.Codigo();
    if (RegistrarCOTAutorizado(idCot, r.Codigo) != 0)
        r.Estado = TResultadoSolicitudCOT::Autorizada;
    return r;
}

// Reads the numbers and writes the new one inside the same unit, since the row locks last just as
// long as the unit. Returns 0 when the unit fails or the operation cannot be updated, so 0 is
// never a valid internal number.
qint64 RegistrarCOTAutorizado(qint64 idCot, qint64 codigo)
{
    qint64 nro = 0;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // The entity's operations are locked, so that two workstations never draw the same
            // number; a refused or deleted operation holds none.
            auto q = LeerDtMod(
                { QStringLiteral("SELECT Id_COT, NroIntCOT, Estado FROM COTS"),
                    QStringLiteral("WHERE Id_Entidad = :e ORDER BY Id_COT FOR UPDATE") },
                QStringLiteral("e"), GetIdEntidad());
            qint64 maximo = 0;
            for (q->first(); !q->eof(); q->next()) {
                const qint64 estado = EnteroCampo(*q, u"Estado");
                if (estado != 3 && estado != 22)
                    maximo = qMax(maximo, EnteroCampo(*q, u"NroIntCOT"));
            }
            // With 7 and 9 in use the next is 10; with no number in use it is 1.
            nro = maximo + 1;
            // No row updated means the operation does not exist or is in state 22; the number
            // drawn is then given up by returning 0.
            if (EjecutarEnUnidad({ QStringLiteral("UPDATE COTS SET NroIntCOT = :n, CodigoCOT = :c, "
                                                  "Estado = 33"),
                                     QStringLiteral("WHERE (Id_COT = :id) AND (Estado <> 22)") },
                    [&](platform::Query &u) {
                        u.paramByName(QStringLiteral("n")).setAsInteger(nro);
                        u.paramByName(QStringLiteral("c")).setAsString(QString::number(codigo));
                        u.paramByName(QStringLiteral("id")).setAsInteger(idCot);
                    })
                == 0)
                nro = 0;
        },
        QStringLiteral("No se pudo grabar el COT obtenido (%1).").arg(codigo));
    return ok ? nro : 0;
}

bool GuardarClaveARBACOT(const QString &clave)
{
    if (!EscribirIniString(IniSeccion, QStringLiteral("ARBACOTPass"), EncriptarTexto(clave)))
        return false;
    // Set after the write, when the file surely exists. A false from this step means that the
    // password is already stored but the permissions could not be changed.
    return QFile::setPermissions(IniFileName, QFile::ReadOwner | QFile::WriteOwner);
}
