/*
 * Saves, looks up and lists the rows of Vehiculos. A single save trims the chassis and engine
 * numbers, asks existe whether another unit has them, then updates or inserts depending on whether
 * the record has an id. The mass entry parses its whole text before it looks anything up, drops
 * the lines already stored and sends the rest in one insert. SQLListaVehiculos and
 * VincularListaVehiculos must receive the same filter, because the same conditions decide which
 * placeholders are written and which are bound.
 */
#include "articles/vehiculos.h"

#include "articles/busquedasarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/lecturaregistro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"

#include <QRegularExpression>

namespace {

// Not deleted; the user's entity and branch.
constexpr TFiltroSistema kAlcance = 35;

// The column name goes into the SQL as text, so callers pass fixed names only; the value is bound.
// An idExcluido of 0 stands for a unit not saved yet and excludes nothing.
bool existe(const char *columna, const QString &valor, qint64 idExcluido)
{
    // Blank values count as free, so several units may lack a plate or an engine number. Without a
    // connection the answer is also false, which then means not looked up.
    if (valor.trimmed().isEmpty() || !DtModConectado())
        return false;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT IF((COUNT(*) > 0), 'S', 'N')AS Result"),
        QStringLiteral("FROM Vehiculos"),
        QStringLiteral("WHERE (%1 = :valor)").arg(QLatin1String(columna)),
        QStringLiteral("      AND NOT(Id_Vehiculo = :excluido)"),
        QStringLiteral("      AND ") + FiltroPtosVtaDenegados(kAlcance, {}) });
    q->paramByName(QStringLiteral("valor")).setAsString(valor.trimmed());
    q->paramByName(QStringLiteral("excluido")).setAsInteger(idExcluido);
    q->open();
    return !q->isEmpty() && q->field(0).asString() == QLatin1String("S");
}

// Binds the six texts that the insert and the update of GrabarVehiculo share, so both statements
// must keep these placeholder names. The lengths are those noted beside the fields of TRVehiculo.
void textos(platform::Query &q, const TRVehiculo &v)
{
    TextoParam(q.paramByName(QStringLiteral("chasis")), v.NroChasis, 40);
    TextoParam(q.paramByName(QStringLiteral("motor")), v.NroMotor, 40);
    TextoParam(q.paramByName(QStringLiteral("patente")), v.Patente, 20);
    TextoParam(q.paramByName(QStringLiteral("color")), v.Color, 20);
    TextoParam(q.paramByName(QStringLiteral("despacho")), v.DespachoMotor, 40);
    TextoParam(q.paramByName(QStringLiteral("obs")), v.Observacion, 255);
}

#define M(miembro) MIEMBRO_REGISTRO(TRVehiculo, miembro)
// The columns a vehicle is loaded from (the texts as stored, uncut).
const TColumnaRegistro<TRVehiculo> kColumnasVehiculo[] = {
    { "Id_Vehiculo", TFormaColumna::Entero, M(IdVehiculo) },
    { "Id_Articulo", TFormaColumna::Entero, M(IdArticulo) },
    { "NroChasis", TFormaColumna::Texto, M(NroChasis) },
    { "NroMotor", TFormaColumna::Texto, M(NroMotor) },
    { "Patente", TFormaColumna::Texto, M(Patente) },
    { "Color", TFormaColumna::Texto, M(Color) },
    { "DespachoMotor", TFormaColumna::Texto, M(DespachoMotor) },
    { "Observacion", TFormaColumna::Texto, M(Observacion) },
    { "Estado", TFormaColumna::Entero, M(Estado) },
};
#undef M

// Digits separated by single commas, without blanks: "5,9" passes, "5, 9" and "5," do not. The
// listing puts the accepted text straight into its SQL, so this test has to come first.
bool esListaIds(const QString &ids)
{
    static const QRegularExpression re(QStringLiteral("^\\d+(,\\d+)*$"));
    return re.match(ids).hasMatch();
}

} // namespace

// The record is reset before the checks, so an id of 0 or a missing connection leaves it empty
// instead of holding the previous vehicle. The query goes by id alone, without the scope filter of
// the listing.
bool CargarVehiculo(qint64 idVehiculo, TRVehiculo &v)
{
    v = TRVehiculo();
    if (idVehiculo == 0 || !DtModConectado())
        return false;
    return LeerRegistroDtMod<TRVehiculo>(kColumnasVehiculo,
        { QStringLiteral("SELECT * FROM Vehiculos"), QStringLiteral("WHERE (Id_Vehiculo = :id);") },
        QStringLiteral("id"), idVehiculo, v);
}

bool ChkNroChasisExists(const QString &nroChasis, qint64 idExcluido)
{
    return existe("NroChasis", nroChasis, idExcluido);
}

bool ChkNroMotorExists(const QString &nroMotor, qint64 idExcluido)
{
    return existe("NroMotor", nroMotor, idExcluido);
}

bool ChkPatenteExists(const QString &patente, qint64 idExcluido)
{
    return existe("Patente", patente, idExcluido);
}

// The plate takes no part in the checks made here. Since campo is cleared once they pass, a false
// with an empty campo means that the database step failed.
bool GrabarVehiculo(TRVehiculo &v, QString &campo)
{
    // Trimmed in the record itself, so that the checks, the messages and the stored values share
    // one text and a field of blanks counts as empty below.
    v.NroChasis = v.NroChasis.trimmed();
    v.NroMotor = v.NroMotor.trimmed();
    if (ChkNroChasisExists(v.NroChasis, v.IdVehiculo)) {
        MsjError(QStringLiteral("El numero de Chasis ") + v.NroChasis
            + QStringLiteral(" ya se encuentra asignado a otro vehiculo. "));
        campo = QStringLiteral("NroChasis");
        return false;
    }
    if (ChkNroMotorExists(v.NroMotor, v.IdVehiculo)) {
        MsjError(QStringLiteral("El numero de Motor ") + v.NroMotor
            + QStringLiteral(" ya se encuentra asignado a otro vehiculo. "));
        campo = QStringLiteral("NroMotor");
        return false;
    }
    // One of the two numbers is enough. Two empty ones get this far because existe never reports
    // an empty value as taken.
    if (v.NroChasis.isEmpty() && v.NroMotor.isEmpty()) {
        MsjError(QStringLiteral("Debe completar algun valor. "));
        campo = QStringLiteral("NroChasis");
        return false;
    }
    campo.clear();
    // The update changes the six texts only; article, entity, branch, entry date and state stay as
    // stored.
    if (v.IdVehiculo != 0)
        return EjecutarDtMod(
            { QStringLiteral("UPDATE Vehiculos SET NroChasis = :chasis, NroMotor = :motor,"),
                QStringLiteral("  Patente = :patente, Color = :color, DespachoMotor = :despacho,"),
                QStringLiteral("  Observacion = :obs"),
                QStringLiteral("WHERE (Id_Vehiculo = :id)") },
            [&](platform::Query &q) {
                textos(q, v);
                q.paramByName(QStringLiteral("id")).setAsInteger(v.IdVehiculo);
            },
            QStringLiteral("No se pudo grabar el vehiculo"));
    const TDateTime hoy = GetFechaHoraServidor();
    const bool ok = EjecutarDtMod(
        { QStringLiteral("INSERT INTO Vehiculos(Id_Entidad, Id_Sucursal, FechaAlta, Id_Articulo,"),
            QStringLiteral(
                "  Id_DespachoMotor, DespachoMotor, NroChasis, NroMotor, Patente, Color,"),
            QStringLiteral("  Observacion, Id_Usuario, Estado)"),
            QStringLiteral("VALUES(:entidad, :sucursal, :fecha, :articulo, 0, :despacho, :chasis,"),
            QStringLiteral("  :motor, :patente, :color, :obs, :usuario, 36)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("sucursal")).setAsInteger(GetIdSucursal());
            q.paramByName(QStringLiteral("fecha")).setAsDate(FechaAQDate(hoy));
            q.paramByName(QStringLiteral("articulo")).setAsInteger(v.IdArticulo);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
            textos(q, v);
        },
        QStringLiteral("No se pudo grabar el vehiculo"));
    if (!ok)
        return false;
    // This connection's insert, never the highest id: another workstation may have added one.
    v.IdVehiculo = UltimoIdDtMod();
    // Matches the 36 written by the insert, so the record agrees with its row without a reload.
    // With its new id, the next save takes the update path.
    v.Estado = EstadoVehiculoNoAsignado;
    return v.IdVehiculo != 0;
}

// The inner query finds each vehicle's latest entry voucher (type 114) and latest exit voucher (a
// sales type or 25), skipping links in state 22; the latest is the one with the highest
// Id_VehiculoComp. A vehicle without such a link gets NULL there and is still listed.
QStringList SQLListaVehiculos(const TFiltroVehiculos &f)
{
    QStringList sql { QStringLiteral("SELECT V.*, GetCodArticulo(V.Id_Articulo)AS CodArticulo,"),
        QStringLiteral("       L.IdCompIN AS IdCompIngreso, L.IdCompIN, L.IdCompOUT,"),
        QStringLiteral("       GetNombreAbrevYNroLegalComprobante(L.IdCompIN)AS CompIngreso,"),
        QStringLiteral("       GetNombreAbrevYNroLegalComprobante(L.IdCompOUT)AS CompEgreso,"),
        QStringLiteral("       (SELECT F.Id_Empresa FROM Facturas AS F WHERE F.Id_Comprobante = "
                       "L.IdCompOUT)AS IdEmpOUT,"),
        QStringLiteral("       GetNombreEmpresaXId((SELECT F.Id_Empresa FROM Facturas AS F"),
        QStringLiteral(
            "                            WHERE F.Id_Comprobante = L.IdCompOUT))AS TransferidoA,"),
        QStringLiteral("       GetNombreEstado(V.Estado)AS EstadoStr"),
        QStringLiteral("FROM (SELECT X.*,"),
        QStringLiteral("        (SELECT VC.Id_Comprobante FROM VehiculosComprobantes AS VC"),
        QStringLiteral("         WHERE (VC.Id_Vehiculo = X.Id_Vehiculo)AND NOT(VC.Estado = "
                       "22)AND(VC.TipoComprobante = 114)"),
        QStringLiteral("         ORDER BY VC.Id_VehiculoComp DESC LIMIT 1)AS IdCompIN,"),
        QStringLiteral("        (SELECT VC.Id_Comprobante FROM VehiculosComprobantes AS VC"),
        QStringLiteral("         WHERE (VC.Id_Vehiculo = X.Id_Vehiculo)AND NOT(VC.Estado = 22)"),
        QStringLiteral("               AND(EsComprobanteDeVenta(VC.TipoComprobante) OR "
                       "(VC.TipoComprobante = 25))"),
        QStringLiteral("         ORDER BY VC.Id_VehiculoComp DESC LIMIT 1)AS IdCompOUT"),
        QStringLiteral("      FROM Vehiculos AS X)AS L"),
        QStringLiteral("JOIN Vehiculos AS V ON (V.Id_Vehiculo = L.Id_Vehiculo)") };
    // A single id wins over the id list, and the list over the text. Each branch writes a WHERE,
    // even the malformed list with its WHERE FALSE, because the conditions below are joined with
    // AND.
    if (f.IdVehiculo != 0)
        sql << QStringLiteral("WHERE (V.Id_Vehiculo = :idvehiculo)");
    else if (!f.WhereIdIN.isEmpty())
        sql << (esListaIds(f.WhereIdIN)
                ? QStringLiteral("WHERE (V.Id_Vehiculo IN (%1))").arg(f.WhereIdIN)
                : QStringLiteral("WHERE FALSE"));
    else
        sql << QStringLiteral("WHERE (%1 LIKE :texto)")
                   .arg(TextoSegunTabla(f.Campo,
                       { { TBusquedaVehiculo::Motor, "V.NroMotor" },
                           { TBusquedaVehiculo::Chasis, "V.NroChasis" },
                           { TBusquedaVehiculo::Patente, "V.Patente" },
                           { TBusquedaVehiculo::Titular, "GetNombreEmpresaXId(V.Id_Empresa)" } },
                       "V.NroMotor"));
    if (f.IdArt != 0)
        sql << QStringLiteral("AND (V.Id_Articulo = :articulo)");
    if (!f.Estados.vacio())
        sql << QStringLiteral("AND (V.Estado IN(%1))").arg(ConjuntoATexto(f.Estados));
    // The alias is required: L carries the columns of Vehiculos too, so unqualified names would be
    // ambiguous.
    sql << QStringLiteral(" AND ") + FiltroPtosVtaDenegados(kAlcance, QStringLiteral("V"));
    sql << QStringLiteral("ORDER BY V.Id_Vehiculo");
    return sql;
}

void VincularListaVehiculos(platform::Query &q, const TFiltroVehiculos &f)
{
    // Follows the branches of SQLListaVehiculos. An id list has nothing to bind, as its ids are
    // already in the statement.
    if (f.IdVehiculo != 0)
        q.paramByName(QStringLiteral("idvehiculo")).setAsInteger(f.IdVehiculo);
    else if (f.WhereIdIN.isEmpty()) {
        QString t = f.Texto.trimmed();
        // The backslash goes first; escaped later, it would double those added for the wildcards.
        // A search for 10% is bound as %10\%%, and an empty one as %%, which matches any value
        // that is not NULL.
        t.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        q.paramByName(QStringLiteral("texto"))
            .setAsString(QStringLiteral("%") + t + QStringLiteral("%"));
    }
    if (f.IdArt != 0)
        q.paramByName(QStringLiteral("articulo")).setAsInteger(f.IdArt);
}

bool LeerAltaMasivaVehiculos(const QString &texto, QList<TLineaVehiculo> &lineas, int &lineaErronea)
{
    lineas.clear();
    lineaErronea = 0;
    // Without this change a CRLF text would leave a carriage return at the end of each colour.
    const QStringList renglones
        = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    static const QRegularExpression separador(QStringLiteral("[ \\t]"));
    for (int i = 0; i < renglones.size(); ++i) {
        if (renglones[i].trimmed().isEmpty())
            continue;
        // Separators do not collapse: "A1 M1 ROJO OSCURO" gives four fields and is refused, while
        // "A1", two blanks and "ROJO" give three, the engine being empty.
        const QStringList campos = renglones[i].split(separador);
        if (campos.size() != 3) {
            lineaErronea = i + 1;
            lineas.clear();
            return false;
        }
        lineas << TLineaVehiculo { campos[0], campos[1], campos[2] };
    }
    return true;
}

int AltaMasivaVehiculos(qint64 idArticulo, const QString &texto)
{
    QList<TLineaVehiculo> lineas;
    int erronea = 0;
    if (!LeerAltaMasivaVehiculos(texto, lineas, erronea)) {
        MsjError(QStringLiteral("El renglón %1 no tiene los tres datos CHASIS | MOTOR | COLOR. No "
                                "se incorporó ningún vehiculo.")
                     .arg(erronea));
        return -1;
    }
    QList<TLineaVehiculo> nuevas;
    // A number already stored drops only its own line. When both are taken just the chassis
    // message appears, since the loop moves on.
    for (const TLineaVehiculo &l : lineas) {
        if (ExisteNroChasis(l.NroChasis)) {
            MsjError(QStringLiteral("El Chasis ") + l.NroChasis
                + QStringLiteral(", ya se encuentra asignado a otro vehiculo."));
            continue;
        }
        if (ExisteNroMotor(l.NroMotor)) {
            MsjError(QStringLiteral("El Motor ") + l.NroMotor
                + QStringLiteral(", ya se encuentra asignado a otro vehiculo."));
            continue;
        }
        nuevas << l;
    }
    if (nuevas.isEmpty()) {
        MsjInformacion(QStringLiteral("Se han incorporado (0)cero, vehiculo/s."));
        return 0;
    }
    QStringList sql { QStringLiteral("INSERT INTO Vehiculos(Id_Entidad, Id_Sucursal, FechaAlta, "
                                     "Id_Articulo, Color, NroChasis, NroMotor, Estado)VALUES") };
    // Entity, branch and article share one placeholder across the rows, while the other values are
    // numbered. With two vehicles, the first row uses :color0, :chasis0 and :motor0 and ends in a
    // comma; the second uses number 1 and has none.
    for (int i = 0; i < nuevas.size(); ++i)
        sql << QStringLiteral(
            "(:entidad, :sucursal, CURDATE(), :articulo, :color%1, :chasis%1, :motor%1, 36)%2")
                   .arg(i)
                   .arg(i + 1 < nuevas.size() ? QStringLiteral(",") : QString());
    const bool ok = EjecutarDtMod(
        sql,
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
            q.paramByName(QStringLiteral("sucursal")).setAsInteger(GetIdSucursal());
            q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
            // Walks nuevas with the same numbering as the loop that built the rows, which keeps
            // each colour with its own chassis and engine.
            for (int i = 0; i < nuevas.size(); ++i) {
                TextoParam(q.paramByName(QStringLiteral("color%1").arg(i)), nuevas[i].Color, 20);
                TextoParam(
                    q.paramByName(QStringLiteral("chasis%1").arg(i)), nuevas[i].NroChasis, 40);
                TextoParam(q.paramByName(QStringLiteral("motor%1").arg(i)), nuevas[i].NroMotor, 40);
            }
        },
        QStringLiteral("No se pudieron incorporar los vehiculos"));
    if (!ok)
        return 0;
    MsjInformacion(QStringLiteral("Se han incorporado (%1), vehiculo/s.").arg(nuevas.size()));
    return int(nuevas.size());
}
